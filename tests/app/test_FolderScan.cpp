#include "PlaylistWindowFixture.h"

#include "playlist/CPlaylistFile.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace
{

const QString kIdleTitle = QStringLiteral("澜岫音乐伴侣");
const QString kSearchingTitle = QStringLiteral("澜岫音乐伴侣---搜索中...");
const QString kAdd = QStringLiteral("添加");
const QString kStop = QStringLiteral("停！");

class FolderScan : public PlaylistWindowTest
{
protected:
    void Scan(const QString& folder)
    {
        prompts.foldersToChoose.push_back(folder);
        dlg->OnAddFolder();
    }
    bool WaitForScanEnd()
    {
        return QTest::qWaitFor([this] { return !dlg->Player().IsScanRunning(); }, 30000);
    }
    QStringList Under(const TempTree& tree, const QStringList& relative) const
    {
        QStringList out;
        for (const QString& r : relative)
            out << tree.Path(r);
        return out;
    }
};

TEST_F(FolderScan, AddsMusicNamesDepthFirstInNaturalOrder)
{
    Start();
    TempTree tree{"10.mp3",       "2.mp3", "B.wav",     "a/x.wma",     "a/UP.MP3", "a/Mixed.Wav",
                  "x.mp3/in.mp3", "xmp3",  "notes.txt", "a/sub/3.mp3", "empty/",   "c.mp3.bak",
                  "d.flac",       "e.Ogg", "f.opus",    "g.m4a",       "h.APE",    "i.aac"};
    Scan(tree.Path());
    ASSERT_TRUE(WaitForScanEnd());
    const QStringList expected =
        Under(tree, {"2.mp3", "10.mp3", "a/Mixed.Wav", "a/sub/3.mp3", "a/UP.MP3", "a/x.wma",
                     "B.wav", "d.flac", "e.Ogg", "f.opus", "g.m4a", "h.APE", "i.aac", "x.mp3",
                     "x.mp3/in.mp3", "xmp3"});
    EXPECT_EQ(dlg->Player().Paths(), expected);
    EXPECT_EQ(Rows(), Numbered(expected));
    EXPECT_EQ(dlg->Player().ScanFolder(), tree.Path());
}

TEST_F(FolderScan, FolderWithATrailingSeparatorGetsNoSecondOne)
{
    Start();
    TempTree tree{"a.mp3", "sub/b.mp3"};
    Scan(tree.Path() + QLatin1Char('/'));
    ASSERT_TRUE(WaitForScanEnd());
    EXPECT_EQ(dlg->Player().Paths(), Under(tree, {"a.mp3", "sub/b.mp3"}));
    // The same files under the same spelling: a second scan finds them all in the list.
    Scan(tree.Path());
    ASSERT_TRUE(WaitForScanEnd());
    EXPECT_EQ(dlg->Player().Paths().size(), 2);
}

TEST_F(FolderScan, SecondScanOfTheSameFolderAddsNothing)
{
    Start();
    TempTree tree{"a.mp3", "x.mp3/b.mp3", "deep/er/c.wav"};
    Scan(tree.Path());
    ASSERT_TRUE(WaitForScanEnd());
    const QStringList first = dlg->Player().Paths().ToStrings();
    ASSERT_EQ(first.size(), 4);
    Scan(tree.Path());
    ASSERT_TRUE(WaitForScanEnd());
    EXPECT_EQ(dlg->Player().Paths(), first);
    EXPECT_EQ(Rows(), Numbered(first));
}

TEST_F(FolderScan, FolderAlreadyInThePlaylistIsNeitherAddedNorEntered)
{
    Start();
    TempTree tree{"x.mp3/in.mp3", "y.mp3"};
    SetPlaylist({tree.Path(QStringLiteral("x.mp3"))});
    Scan(tree.Path());
    ASSERT_TRUE(WaitForScanEnd());
    EXPECT_EQ(dlg->Player().Paths(), Under(tree, {"x.mp3", "y.mp3"}));
}

TEST_F(FolderScan, TitleAndButtonThroughAScanThatEndsByItself)
{
    Start();
    TempTree tree{"a/1.mp3", "a/2.mp3", "b/3.mp3"};
    EXPECT_EQ(dlg->windowTitle(), kIdleTitle);
    EXPECT_EQ(Seam(*dlg).m_addButton->text(), kAdd);
    EXPECT_FALSE(dlg->Player().IsScanRunning());

    Scan(tree.Path());
    EXPECT_EQ(dlg->windowTitle(), kSearchingTitle);
    EXPECT_EQ(Seam(*dlg).m_addButton->text(), kStop);
    EXPECT_TRUE(dlg->Player().IsScanRunning());
    ASSERT_TRUE(WaitForScanEnd());
    EXPECT_EQ(dlg->Player().Paths().size(), 3);

    // Ended by itself: the idle title, but the button still offers to stop, though the worker
    // is done.
    EXPECT_EQ(dlg->windowTitle(), kIdleTitle);
    EXPECT_EQ(Seam(*dlg).m_addButton->text(), kStop);
    EXPECT_FALSE(dlg->Player().IsScanRunning());

    // The first click only turns the button back; the next opens the add popup.
    Seam(*dlg).m_addButton->click();
    EXPECT_EQ(Seam(*dlg).m_addButton->text(), kAdd);
    EXPECT_FALSE(dlg->Player().IsScanRunning());
    EXPECT_EQ(dlg->windowTitle(), kIdleTitle);
    PopupProbe probe;
    Seam(*dlg).m_addButton->click();
    EXPECT_TRUE(probe.seen);
}

TEST_F(FolderScan, TreeWithoutMusicAddsNothingAndKeepsTheStopButton)
{
    Start();
    TempTree tree{"a/readme.txt", "b/c/cover.jpg", "grape", "UPPER.M4V"};
    Scan(tree.Path());
    ASSERT_TRUE(WaitForScanEnd());
    EXPECT_TRUE(dlg->Player().Paths().isEmpty());
    EXPECT_EQ(dlg->windowTitle(), kIdleTitle);
    EXPECT_EQ(Seam(*dlg).m_addButton->text(), kStop);
}

TEST_F(FolderScan, CancelledFolderDialogStartsNothing)
{
    Start();
    dlg->OnAddFolder();
    EXPECT_FALSE(dlg->Player().IsScanRunning());
    EXPECT_EQ(dlg->windowTitle(), kIdleTitle);
    EXPECT_EQ(Seam(*dlg).m_addButton->text(), kAdd);
}

// A tree big enough that a stop lands in the middle: a deep folder, walked first, with more
// files than the worker runs ahead of the window, then 29 folders of 100.
class BigTree : public TempTree
{
public:
    static constexpr int kDeepFiles = 15000;
    // 15000 files in the deep folder and 29 times 100 beside it make 17900.
    static constexpr int kFiles = kDeepFiles + 29 * 100;

    BigTree()
    {
        for (int f = 0; f < kDeepFiles; ++f)
            Make(QStringLiteral("a/b/c/d/deep/%1.mp3").arg(f));
        // Counts from 1 to 29, so the last file in natural order is "f29/99.mp3", which a test
        // below relies on.
        for (int d = 1; d < 30; ++d) {
            for (int f = 0; f < 100; ++f)
                Make(QStringLiteral("f%1/%2.mp3").arg(d).arg(f));
        }
    }
};

TEST_F(FolderScan, StopDuringADeepFolderEndsTheWholeScanAndKeepsWhatWasAdded)
{
    Start();
    BigTree tree;
    Scan(tree.Path());
    // Stop as soon as the first files have arrived (they come from the deep folder).
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dlg->Player().Paths().isEmpty(); }, 30000));
    Seam(*dlg).m_addButton->click();
    const QStringList atStop = dlg->Player().Paths().ToStrings();
    EXPECT_EQ(Seam(*dlg).m_addButton->text(), kAdd);
    EXPECT_EQ(dlg->windowTitle(), kIdleTitle);
    EXPECT_FALSE(dlg->Player().IsScanRunning());

    // Whatever the worker still had in hand is not added later: once it has ended, what it
    // posted is in the queue, and is dropped.
    dlg->Player().StopScan();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg->Player().Paths(), atStop);
    EXPECT_EQ(Rows(), Numbered(atStop));
    EXPECT_EQ(Seam(*dlg).m_addButton->text(), kAdd);
    EXPECT_EQ(dlg->windowTitle(), kIdleTitle);
    EXPECT_LT(atStop.size(), BigTree::kDeepFiles);
    for (const QString& p : atStop)
        EXPECT_TRUE(p.startsWith(tree.Path(QStringLiteral("a/b/c/d/deep/")))) << p.toStdString();

    // A new scan of the same tree adds the rest and only the rest.
    Scan(tree.Path());
    ASSERT_TRUE(WaitForScanEnd());
    EXPECT_EQ(dlg->Player().Paths().size(), BigTree::kFiles);
    EXPECT_EQ(dlg->Player().Paths().ToStrings().mid(0, atStop.size()), atStop);
    EXPECT_EQ(QSet<QString>(dlg->Player().Paths().begin(), dlg->Player().Paths().end()).size(),
              BigTree::kFiles);
}

TEST_F(FolderScan, SecondScanWhileOneRunsIsRefusedWithoutAWord)
{
    Start();
    BigTree tree;
    TempTree other{"other.mp3"};
    Scan(tree.Path());
    ASSERT_TRUE(dlg->Player().IsScanRunning());
    prompts.foldersToChoose.push_back(other.Path());
    dlg->OnAddFolder();
    // The folder dialog was not even shown.
    EXPECT_EQ(prompts.foldersToChoose.size(), 1u);
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_TRUE(WaitForScanEnd());
    EXPECT_FALSE(dlg->Player().Paths().contains(other.Path(QStringLiteral("other.mp3"))));
    EXPECT_EQ(dlg->Player().Paths().size(), BigTree::kFiles);
}

TEST_F(FolderScan, RowsContinueTheFilterResultsOnShowAndTheProgressCountsThem)
{
    Start();
    BigTree tree;
    SetPlaylist({QStringLiteral("/m/Jazz/a.mp3"), QStringLiteral("/m/Rock/b.mp3"),
                 QStringLiteral("/m/Jazz/c.mp3")});
    Seam(*dlg).m_filterEdit->setText(QStringLiteral("Jazz"));
    // Every progress title, and the one the rows in the view called for when it was shown.
    QStringList progress;
    QStringList rowsThen;
    QObject::connect(dlg.get(), &QWidget::windowTitleChanged, dlg.get(), [&](const QString& t) {
        if (t.startsWith(QStringLiteral("搜索中...已添加"))) {
            progress << t;
            rowsThen << QStringLiteral("搜索中...已添加%1个、").arg(Rows().size());
        }
    });
    Scan(tree.Path());
    ASSERT_TRUE(WaitForScanEnd());

    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 2 + BigTree::kFiles);
    EXPECT_EQ(
        rows.mid(0, 3),
        (QStringList{QStringLiteral("1 /m/Jazz/a.mp3"), QStringLiteral("2 /m/Jazz/c.mp3"),
                     QStringLiteral("3 ") + tree.Path(QStringLiteral("a/b/c/d/deep/0.mp3"))}));
    EXPECT_EQ(rows.last(), QStringLiteral("%1 ").arg(2 + BigTree::kFiles) +
                               tree.Path(QStringLiteral("f29/99.mp3")));
    EXPECT_EQ(dlg->Player().Paths().size(), 3 + BigTree::kFiles);
    // The progress counts the rows in the view, not the files of this scan.
    EXPECT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress, rowsThen);
    EXPECT_EQ(dlg->windowTitle(), kIdleTitle);
}

TEST_F(FolderScan, EditsDuringAScanKeepListAndViewConsistent)
{
    Start();
    BigTree tree;
    Scan(tree.Path());
    ASSERT_TRUE(QTest::qWaitFor([this] { return dlg->Player().Paths().size() > 10; }, 30000));
    ASSERT_TRUE(dlg->Player().IsScanRunning());
    dlg->OnClear();
    prompts.filesToOpen.push_back(QStringLiteral("/m/added-by-hand.mp3"));
    dlg->OnAddFile();
    ASSERT_TRUE(WaitForScanEnd());
    // No entry twice, every row is an entry, and the hand-added file is there.
    const QSet<QString> unique(dlg->Player().Paths().begin(), dlg->Player().Paths().end());
    EXPECT_EQ(unique.size(), dlg->Player().Paths().size());
    EXPECT_TRUE(unique.contains(QStringLiteral("/m/added-by-hand.mp3")));
    EXPECT_EQ(Rows().size(), dlg->Player().Paths().size());
    for (const QString& p : dlg->Player().Paths())
        EXPECT_EQ(dlg->Player().IsInPlaylist(p), 1);
}

TEST_F(FolderScan, ClosingTheWindowDuringAScanSavesWhatWasAddedByThen)
{
    Start();
    BigTree tree;
    Scan(tree.Path());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dlg->Player().Paths().isEmpty(); }, 30000));
    ASSERT_TRUE(dlg->Player().IsScanRunning());
    const QStringList atClose = dlg->Player().Paths().ToStrings();
    dlg.reset();
    const CPlaylistFile::Result saved =
        CPlaylistFile::Load(ProgramFile(QStringLiteral("Default.xpl")));
    EXPECT_EQ(saved.status, CPlaylistFile::Status::Ok);
    EXPECT_EQ(saved.paths, atClose);
}

} // namespace
