// A long run of the real engine on the null output: a playlist of 200 short songs played in
// sequential mode from the first to the last and around again, while the filter box keeps
// changing. Memory must settle after the first lap and playback must never stall. The output's
// clock runs ten times faster than real time, with every thread and timer of the program as it is.
#include "PlayerFixture.h"

#include "CFastClock.h"
#include "audio/CNullOutput.h"

#include "support/SonviraDlgTestSeam.h"
#include "support/TestMedia.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <unistd.h>

namespace
{
constexpr int kSongs = 200;
// Short songs keep two laps within a few minutes; every song still opens a file, starts a
// playback thread, plays to its end and is followed by the next one.
constexpr double kSongSeconds = 0.3;
constexpr int kSpeed = 10;
// A song that has not given way to the next after this long (of real time) has stalled.
constexpr qint64 kStallMs = 3000;
// How often the filter changes, in real time: about once a song.
constexpr qint64 kFilterMs = 25;

qint64 ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : -1;
}

class SoakTest : public PlayerFixture
{
protected:
    // kSongs copies of one small WAV, each under a name of its own.
    QStringList MakeSongs()
    {
        const QString tone = TestMedia::Tone(QStringLiteral("wav"), kSongSeconds, 440, 8000, 1);
        QStringList paths;
        for (int i = 0; i < kSongs; ++i) {
            const QString path =
                QStringLiteral("%1/第%2首.wav").arg(ProgramDir()).arg(i, 3, 10, QLatin1Char('0'));
            EXPECT_TRUE(QFile::copy(tone, path)) << path.toStdString();
            paths.append(path);
        }
        return paths;
    }
};
} // namespace

TEST_F(SoakTest, TwoLapsInSequentialModeWithAChangingFilterKeepMemoryFlatAndNeverStall)
{
    const QStringList songs = MakeSongs();
    makeOutput = [] { return std::make_unique<CNullOutput>(std::make_shared<CFastClock>(kSpeed)); };
    CSonviraDlg& window = Start();
    window.Player().SetPaths(songs);
    window.FillList(songs);
    Seam(window).m_modeBar->setValue(30);
    window.OnModeBarScroll();
    ASSERT_EQ(window.Player().PlayMode(), 1);
    Seam(window).m_listSongs->setCurrentIndex(Seam(window).m_listSongs->model()->index(0, 0));
    window.OnDblclkSongList();
    ASSERT_EQ(window.Player().Device().GetPath(), songs[0]);

    // What a user types into the filter box while listening: matches, no match, cleared.
    const QStringList filters = {QStringLiteral("第1"),    QStringLiteral("wav"), QString(),
                                 QStringLiteral("不存在"), QStringLiteral("9首"), QString(),
                                 QStringLiteral("第0")};
    int filterStep = 0;
    QElapsedTimer sinceFilter;
    sinceFilter.start();

    QStringList played{songs[0]};
    qint64 lapResident[2] = {0, 0};
    int lap = 0;
    QElapsedTimer sinceChange;
    sinceChange.start();
    qint64 longestSong = 0;
    while (lap < 2) {
        QTest::qWait(5);
        if (sinceFilter.elapsed() >= kFilterMs) {
            Seam(window).m_filterEdit->setText(filters[filterStep++ % filters.size()]);
            sinceFilter.restart();
        }
        const QString current = window.Player().Device().GetPath();
        if (current != played.last()) {
            longestSong = qMax(longestSong, sinceChange.restart());
            played.append(current);
            if (current == songs[0]) {
                lapResident[lap++] = ResidentBytes();
                RecordProperty(lap == 1 ? "rss_lap1" : "rss_lap2",
                               QByteArray::number(lapResident[lap - 1]).toStdString());
            }
        }
        ASSERT_LT(sinceChange.elapsed(), kStallMs)
            << "stalled on " << current.toStdString() << " after " << played.size() << " songs";
    }

    // Every song in playlist order, twice, and the first one once more.
    ASSERT_EQ(played.size(), 2 * kSongs + 1);
    for (int i = 0; i < played.size(); ++i)
        ASSERT_EQ(played[i], songs[i % kSongs]) << "song " << i;
    EXPECT_TRUE(window.Player().Device().IsOpen());
    EXPECT_TRUE(window.Player().IsPlaying());
    EXPECT_TRUE(prompts.messages.empty());

    ASSERT_GT(lapResident[0], 0);
    EXPECT_LE(lapResident[1], lapResident[0] + lapResident[0] / 20)
        << "resident memory grew from " << lapResident[0] << " to " << lapResident[1]
        << " bytes over the second lap";
    std::printf("soak: longest song %lld ms, resident %lld -> %lld bytes\n",
                static_cast<long long>(longestSong), static_cast<long long>(lapResident[0]),
                static_cast<long long>(lapResident[1]));
}
