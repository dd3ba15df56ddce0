#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <iterator>

// The playlist's paths held in few bytes: one block of characters for the whole list, UTF-8 for
// each path that is well-formed UTF-16 and UTF-16 itself for the rest (a name's undecodable
// bytes are held as lone surrogates), and no allocation per entry. Mostly ASCII paths with a
// few Chinese characters take about half of what a QStringList of them does, and every QString
// comes back exactly as it went in.
// Copies share their storage until one of them changes.
class CPathList
{
public:
    // An entry as stored. Each path has exactly one stored form, so two entries hold the same
    // path exactly when their stored forms are equal.
    struct Stored
    {
        QByteArrayView bytes;
        bool wide = false;

        friend bool operator==(const Stored& a, const Stored& b)
        {
            return a.wide == b.wide && a.bytes == b.bytes;
        }
    };

    // A path turned into its stored form once, to be compared with many entries.
    class Key
    {
    public:
        explicit Key(const QString& path);
        // Points into the key, so a temporary key cannot give it.
        Stored Form() const&;
        Stored Form() const&& = delete;

    private:
        QString m_path;
        QByteArray m_utf8;
        bool m_wide = false;
    };

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QString;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = QString;

        const_iterator() = default;
        const_iterator(const CPathList* list, qsizetype i) : m_list(list), m_i(i) {}
        QString operator*() const { return m_list->at(m_i); }
        const_iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_i;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b)
        {
            return a.m_i == b.m_i;
        }

    private:
        const CPathList* m_list = nullptr;
        qsizetype m_i = 0;
    };

    CPathList() = default;
    CPathList(std::initializer_list<QString> paths);
    CPathList(const QStringList& paths);

    qsizetype size() const { return m_starts.size(); }
    // Entries the list has room for before it grows.
    qsizetype capacity() const { return m_starts.capacity(); }
    bool isEmpty() const { return m_starts.isEmpty(); }
    QString at(qsizetype i) const;
    // The entry at i, or an empty string when there is none.
    QString value(qsizetype i) const;
    Stored StoredAt(qsizetype i) const;

    qsizetype indexOf(const QString& path, qsizetype from = 0) const;
    qsizetype lastIndexOf(const QString& path) const;
    bool contains(const QString& path) const { return indexOf(path) >= 0; }

    void append(const QString& path);
    // Appends an entry as another list stores it, without making a string of it.
    void append(const Stored& stored);
    void removeAt(qsizetype i);
    // Takes out the first entry equal to path; false when there is none.
    bool removeOne(const QString& path);
    void clear();
    // Room for entries paths held in bytes bytes in all, so a list built in one go grows once.
    void reserve(qsizetype entries, qsizetype bytes);
    // Gives back what reserve or growth left unused.
    void squeeze();

    QStringList ToStrings() const;

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    friend bool operator==(const CPathList& a, const CPathList& b)
    {
        // Qt 6.4 hands two empty lists' data pointers (one may be null) to memcmp; an empty list
        // is told apart before that.
        if (a.m_starts.isEmpty() || b.m_starts.isEmpty())
            return a.m_starts.isEmpty() && b.m_starts.isEmpty() && a.m_bytes == b.m_bytes;
        return a.m_starts == b.m_starts && a.m_bytes == b.m_bytes;
    }

private:
    qsizetype StartOf(qsizetype i) const { return qsizetype(m_starts.at(i) >> 1); }
    qsizetype EndOf(qsizetype i) const;
    bool IsWide(qsizetype i) const { return (m_starts.at(i) & 1) != 0; }

    QByteArray m_bytes;
    // Per entry: its first byte's offset in m_bytes, shifted left by one, and 1 for UTF-16.
    QList<quint64> m_starts;
};
