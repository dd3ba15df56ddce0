#pragma once

#include <QCollator>
#include <QString>

#include <algorithm>
#include <vector>

// Orders file names as a Chinese desktop user expects: digits by their value ("2.mp3" before
// "10.mp3"), letters without regard to case, Chinese by the locale's collation. Names that
// collate equal keep a fixed order by their code units, so a walk is repeatable.
// Not shared between threads: each thread makes its own.
class CNaturalOrder
{
public:
    CNaturalOrder();

    bool Less(const QString& a, const QString& b) const;

    // Sorts items by the name that key(item) gives; one collation key per item, so a large
    // folder costs one key each instead of one collation per comparison.
    template <typename T, typename KeyOf> void Sort(std::vector<T>& items, KeyOf key) const;

private:
    QCollator m_collator;
};

template <typename T, typename KeyOf>
void CNaturalOrder::Sort(std::vector<T>& items, KeyOf key) const
{
    struct Keyed
    {
        QCollatorSortKey sortKey;
        size_t index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        keyed.push_back({m_collator.sortKey(key(items[i])), i});
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        const int c = a.sortKey.compare(b.sortKey);
        if (c != 0)
            return c < 0;
        return key(items[a.index]) < key(items[b.index]);
    });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (const Keyed& k : keyed)
        sorted.push_back(std::move(items[k.index]));
    items = std::move(sorted);
}
