#pragma once

#include "tag/CTextGuess.h"

#include <QMenu>

#include <memory>
#include <optional>

// The playlist's menu: one popup whose two first sub-menus are the add and delete popups of
// the buttons. Each item carries its command number as its data; the player window runs the
// command of the item chosen.
class CPlaylistMenu
{
public:
    enum Command {
        AddFile = 32773,
        AddFolder = 32774,
        RemoveFromList = 32775,
        DeleteFile = 32776,
        PlaySelected = 32777,
        RemoveMissing = 32779,
        OpenFileLocation = 32780,
        SongInfo = 1017,
        ImportList = 32781,
        ExportList = 32782,
        UndoClear = 32783,
        // 文本编码: the sheet of the track's row read in the guessed encoding, or in one chosen.
        SheetAuto = 32790,
        SheetGb18030 = 32791,
        SheetBig5 = 32792,
        SheetShiftJis = 32793,
        SheetUtf8 = 32794,
        SheetCp1252 = 32795,
    };

    CPlaylistMenu() = delete;

    // A new popup each time, as the menu is built afresh for every showing. withSongInfo adds
    // "歌曲信息..." (the list's right-click popup has it), then the import and export of other
    // programs' playlists and "撤销清空", offered while canUndoClear.
    static std::unique_ptr<QMenu> Create(QWidget* parent, bool withSongInfo,
                                         bool canUndoClear = false);
    // The "添加" and "删除" sub-menus of a popup made by Create.
    static QMenu* AddPopup(QMenu& menu);
    static QMenu* DeletePopup(QMenu& menu);
    // The command of a chosen item, 0 for none.
    static int CommandOf(const QAction* action);
    // Adds the sub-menu 文本编码 for a track's row, its item for current (null: 自动) checked.
    static QMenu* AddEncodingPopup(QMenu& menu, std::optional<TextEncoding> current);
    // Whether command is one of 文本编码, and the encoding it chooses (null: 自动).
    static bool IsEncodingCommand(int command);
    static std::optional<TextEncoding> EncodingOf(int command);
};
