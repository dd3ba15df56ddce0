#!/usr/bin/env python3
"""Writes the eight skins (Qt style sheets, UTF-8) into res/Skin.

Every skin is the same set of rules filled with its own palette and shapes, so each covers
every control the player shows. The .she files are committed; run this again only to change
a look.
"""
import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "res" / "Skin"

RULES = """/* {title} - {name} */

QDialog, QMessageBox {{
    background: {window};
    color: {text};
}}
QLabel {{
    color: {text};
    background: transparent;
}}
QCheckBox {{
    color: {text};
    spacing: 4px;
}}
QCheckBox::indicator {{
    width: 11px;
    height: 11px;
    background: {edit};
    border: 1px solid {edit_border};
    border-radius: 2px;
}}
QCheckBox::indicator:hover {{
    border-color: {focus_border};
}}
QCheckBox::indicator:checked {{
    image: url(:/icons/check-{arrows}.png);
}}
QLabel:disabled, QCheckBox:disabled {{
    color: {disabled_text};
}}
CScrollStatic {{
    color: {title_text};
}}
QLabel#timeLabel {{
    color: {accent_text};
}}
QLabel#volumeLabel, QLabel#modeLabel {{
    color: {accent_text};
}}
QLabel#topmostLabel, QLabel#skinLabel {{
    color: {link};
}}
QLabel#topmostLabel:hover, QLabel#skinLabel:hover {{
    color: {link_hover};
    text-decoration: underline;
}}

QPushButton {{
    color: {button_text};
    background: {button};
    border: 1px solid {button_border};
    border-radius: {radius}px;
    padding: 0px;
}}
QPushButton:hover {{
    color: {button_hover_text};
    background: {button_hover};
    border-color: {button_hover_border};
}}
QPushButton:pressed {{
    color: {button_hover_text};
    background: {button_pressed};
    border-color: {button_hover_border};
    padding-top: 1px;
}}
QPushButton:disabled {{
    color: {disabled_text};
    background: {button_disabled};
    border-color: {disabled_border};
}}
QPushButton:focus {{
    outline: none;
}}
QToolButton {{
    background: {button};
    border: 1px solid {button_border};
    border-radius: 2px;
}}
QToolButton:hover {{
    background: {button_hover};
    border-color: {button_hover_border};
}}
QToolButton:pressed {{
    background: {button_pressed};
}}
QToolButton::up-arrow {{
    image: url(:/icons/arrow-up-{arrows}.png);
}}
QToolButton::down-arrow {{
    image: url(:/icons/arrow-down-{arrows}.png);
}}

QLineEdit {{
    color: {edit_text};
    background: {edit};
    border: 1px solid {edit_border};
    border-radius: {edit_radius}px;
    padding: 0px 2px;
    selection-color: {selection_text};
    selection-background-color: {selection};
}}
QLineEdit:focus {{
    border-color: {focus_border};
}}
QLineEdit:disabled {{
    color: {disabled_text};
}}

QGroupBox {{
    color: {text};
    border: 1px solid {frame};
    border-radius: 3px;
    margin-top: 7px;
}}
QGroupBox::title {{
    subcontrol-origin: margin;
    subcontrol-position: top left;
    left: 8px;
    padding: 0px 3px;
    color: {accent_text};
}}
QFrame#separatorLine {{
    color: {frame};
}}

QTableView, QListView {{
    color: {list_text};
    background: {list};
    alternate-background-color: {list_alternate};
    gridline-color: {grid};
    border: 1px solid {frame};
    selection-color: {selection_text};
    selection-background-color: {selection};
}}
QTableView::item:hover {{
    background: {list_hover};
}}
QTableView::item:selected {{
    color: {selection_text};
    background: {selection};
}}
QListView#skinList {{
    background: #ffffff;
}}
QHeaderView {{
    background: {header};
}}
QHeaderView::section {{
    color: {header_text};
    background: {header};
    border: none;
    border-right: 1px solid {grid};
    border-bottom: 1px solid {frame};
    padding: 1px 4px;
}}
QTableCornerButton::section {{
    background: {header};
    border: none;
    border-bottom: 1px solid {frame};
}}

QProgressBar {{
    color: {text};
    background: {trough};
    border: 1px solid {frame};
    border-radius: {bar_radius}px;
    text-align: center;
}}
QProgressBar::chunk {{
    background: {chunk};
    border-radius: {bar_radius}px;
}}

QSlider::groove:horizontal {{
    height: 4px;
    background: {trough};
    border: 1px solid {frame};
    border-radius: 2px;
}}
QSlider::sub-page:horizontal {{
    background: {chunk};
    border: 1px solid {frame};
    border-radius: 2px;
}}
QSlider::handle:horizontal {{
    width: 10px;
    margin: -5px 0px;
    background: {handle};
    border: 1px solid {handle_border};
    border-radius: {handle_radius}px;
}}
QSlider::handle:horizontal:hover {{
    background: {handle_hover};
}}

QScrollBar:horizontal {{
    height: 15px;
    margin: 0px 14px;
    background: {trough};
    border: 1px solid {frame};
}}
QScrollBar:vertical {{
    width: 15px;
    margin: 14px 0px;
    background: {trough};
    border: 1px solid {frame};
}}
QScrollBar::handle {{
    background: {scroll_handle};
    border: 1px solid {handle_border};
    border-radius: 3px;
}}
QScrollBar::handle:horizontal {{
    min-width: 12px;
}}
QScrollBar::handle:vertical {{
    min-height: 16px;
}}
QScrollBar::handle:hover {{
    background: {handle_hover};
}}
QScrollBar::add-line, QScrollBar::sub-line {{
    background: {button};
    border: 1px solid {frame};
    subcontrol-origin: margin;
}}
QScrollBar::add-line:hover, QScrollBar::sub-line:hover {{
    background: {button_hover};
}}
QScrollBar::add-line:horizontal {{
    width: 14px;
    subcontrol-position: right;
}}
QScrollBar::sub-line:horizontal {{
    width: 14px;
    subcontrol-position: left;
}}
QScrollBar::add-line:vertical {{
    height: 14px;
    subcontrol-position: bottom;
}}
QScrollBar::sub-line:vertical {{
    height: 14px;
    subcontrol-position: top;
}}
QScrollBar::left-arrow {{
    image: url(:/icons/arrow-left-{arrows}.png);
}}
QScrollBar::right-arrow {{
    image: url(:/icons/arrow-right-{arrows}.png);
}}
QScrollBar::up-arrow {{
    image: url(:/icons/arrow-up-{arrows}.png);
}}
QScrollBar::down-arrow {{
    image: url(:/icons/arrow-down-{arrows}.png);
}}
QScrollBar::add-page, QScrollBar::sub-page {{
    background: none;
}}

QMenu {{
    color: {menu_text};
    background: {menu};
    border: 1px solid {frame};
    padding: 2px;
}}
QMenu::item {{
    padding: 3px 18px 3px 14px;
    background: transparent;
}}
QMenu::item:selected {{
    color: {selection_text};
    background: {selection};
}}
QMenu::item:disabled {{
    color: {disabled_text};
}}
QMenu::separator {{
    height: 1px;
    margin: 3px 6px;
    background: {frame};
}}

QToolTip {{
    color: {tip_text};
    background: {tip};
    border: 1px solid {frame};
    padding: 1px;
}}
"""


def grad(*stops):
    """A vertical linear gradient through the given colours, evenly or at given positions."""
    if isinstance(stops[0], tuple):
        parts = [f"stop:{p} {c}" for p, c in stops]
    else:
        n = len(stops) - 1
        parts = [f"stop:{i / n:g} {c}" for i, c in enumerate(stops)]
    return "qlineargradient(x1:0, y1:0, x2:0, y2:1, " + ", ".join(parts) + ")"


def hgrad(*stops):
    n = len(stops) - 1
    parts = [f"stop:{i / n:g} {c}" for i, c in enumerate(stops)]
    return "qlineargradient(x1:0, y1:0, x2:1, y2:0, " + ", ".join(parts) + ")"


SKINS = {
    "longhorn.she": dict(
        title="酷炫黑色", name="longhorn", arrows="light",
        window=grad("#2d2d2d", "#121212"), text="#e4e4e4", title_text="#ffffff",
        accent_text="#3cc2ff", link="#3cc2ff", link_hover="#8fdcff",
        button_text="#f0f0f0", button=grad("#454545", "#262626"), button_border="#5c5c5c",
        button_hover_text="#ffffff", button_hover=grad("#4f4f4f", "#2e2e2e"),
        button_hover_border="#19b4ff", button_pressed=grad("#161616", "#2a2a2a"),
        button_disabled="#262626", disabled_text="#7a7a7a", disabled_border="#3a3a3a",
        radius=3, edit_text="#f0f0f0", edit="#1b1b1b", edit_border="#575757", edit_radius=2,
        focus_border="#19b4ff", selection="#0f6a99", selection_text="#ffffff", frame="#4a4a4a",
        list_text="#dedede", list="#1a1a1a", list_alternate="#202020", list_hover="#262d33",
        grid="#333333", header="#2c2c2c", header_text="#bfe9ff", trough="#1e1e1e",
        chunk=hgrad("#0a7fc0", "#19b4ff"), bar_radius=2, handle=grad("#f4f4f4", "#bdbdbd"),
        handle_border="#707070", handle_radius=5, handle_hover="#ffffff",
        scroll_handle=grad("#5a5a5a", "#404040"), menu_text="#e8e8e8", menu="#242424",
        tip_text="#ffffff", tip="#303030",
    ),
    "pixos.she": dict(
        title="浅蓝风韵", name="pixos", arrows="dark",
        window=grad("#f5fbff", "#d9eefb"), text="#1f3b4d", title_text="#1a5a82",
        accent_text="#1f78b0", link="#2a86c4", link_hover="#0f5f94",
        button_text="#1f3b4d", button=grad("#ffffff", "#d3ebfa"), button_border="#8cc4e6",
        button_hover_text="#0f4466", button_hover=grad("#f0f9ff", "#bfe2f8"),
        button_hover_border="#3a9fd8", button_pressed=grad("#a9d6f2", "#cfe9fa"),
        button_disabled="#eef6fb", disabled_text="#9ab0bf", disabled_border="#c6dbe8",
        radius=4, edit_text="#1f3b4d", edit="#ffffff", edit_border="#9ccbe8", edit_radius=3,
        focus_border="#3a9fd8", selection="#9fd4f3", selection_text="#0c2d40", frame="#a8d2ec",
        list_text="#1f3b4d", list="#fbfdff", list_alternate="#eef7fd", list_hover="#e2f2fc",
        grid="#d5e9f6", header=grad("#f2f9fe", "#dceffb"), header_text="#1a5a82",
        trough="#eef7fd", chunk=hgrad("#8fd0f2", "#3a9fd8"), bar_radius=3,
        handle=grad("#ffffff", "#cfe8f8"), handle_border="#5aaee0", handle_radius=5,
        handle_hover="#eaf6ff", scroll_handle=grad("#cfe8f8", "#a9d6f2"), menu_text="#1f3b4d",
        menu="#f7fcff", tip_text="#1f3b4d", tip="#eaf6fd",
    ),
    "skinh.she": dict(
        title="蓝色经典", name="skinh", arrows="dark",
        window=grad("#d9e5f7", "#b4cbed", "#9ab8e6"), text="#0c2350", title_text="#0b2a66",
        accent_text="#123f8c", link="#123f8c", link_hover="#b3261e",
        button_text="#0c2350", button=grad("#ffffff", "#e3ecfa", "#c2d5f1"),
        button_border="#2b5ea8", button_hover_text="#0a1f44",
        button_hover=grad("#fff8e8", "#fde7b8", "#f6cf7e"), button_hover_border="#d08a1c",
        button_pressed=grad("#a9c2e8", "#d3e1f4"), button_disabled="#d5e0f1",
        disabled_text="#7c8db0", disabled_border="#9db3d8", radius=3,
        edit_text="#0c2350", edit="#ffffff", edit_border="#2b5ea8", edit_radius=0,
        focus_border="#d08a1c", selection="#2b5ea8", selection_text="#ffffff", frame="#2b5ea8",
        list_text="#0c2350", list="#ffffff", list_alternate="#eef3fb", list_hover="#dfe9f8",
        grid="#c5d5ee", header=grad("#3f78cc", "#1f4f9a"), header_text="#ffffff",
        trough="#eaf0fa", chunk=grad("#7aa6ea", "#2b5ea8", "#1f4f9a"), bar_radius=0,
        handle=grad("#ffffff", "#c2d5f1"), handle_border="#1f4f9a", handle_radius=2,
        handle_hover="#fde7b8", scroll_handle=grad("#8fb2e6", "#4a7fd0"), menu_text="#0c2350",
        menu="#f5f8fd", tip_text="#0c2350", tip="#ffffe1",
    ),
    "itunes.she": dict(
        title="苹果之恋", name="itunes", arrows="dark",
        window=grad("#fbfbfb", "#e2e3e5"), text="#2a2a2a", title_text="#1c1c1c",
        accent_text="#4d5560", link="#3875d7", link_hover="#1d4f9e",
        button_text="#2a2a2a", button=grad("#ffffff", "#f1f1f2", "#dcdde0"),
        button_border="#a9adb3", button_hover_text="#111111",
        button_hover=grad("#ffffff", "#e9eaec", "#cfd1d5"), button_hover_border="#7d8590",
        button_pressed=grad("#c5c8cc", "#e1e2e4"), button_disabled="#f3f3f4",
        disabled_text="#a3a6aa", disabled_border="#cfd1d4", radius=9,
        edit_text="#222222", edit="#ffffff", edit_border="#b4b7bc", edit_radius=9,
        focus_border="#7aa7e9", selection="#3875d7", selection_text="#ffffff", frame="#b9bcc1",
        list_text="#222222", list="#ffffff", list_alternate="#f1f5fa", list_hover="#e8eef7",
        grid="#e4e6e9", header=grad("#fdfdfd", "#e7e8ea"), header_text="#3a3a3a",
        trough="#f4f4f5", chunk=grad("#e3e5e8", "#a3a9b0"), bar_radius=4,
        handle=grad("#ffffff", "#e2e3e5"), handle_border="#9a9ea5", handle_radius=5,
        handle_hover="#ffffff", scroll_handle=grad("#e6e7e9", "#c7c9cd"), menu_text="#222222",
        menu="#fafafa", tip_text="#222222", tip="#fdfdfd",
    ),
    "wish.she": dict(
        title="玄秘之棕", name="wish", arrows="light",
        window=grad("#4e3728", "#2b1e16"), text="#f0e0c8", title_text="#ffe9c4",
        accent_text="#e0b070", link="#e0b070", link_hover="#ffd699",
        button_text="#f6e8d2", button=grad("#765238", "#4b3323"), button_border="#94704f",
        button_hover_text="#fff4e0", button_hover=grad("#86603f", "#573b27"),
        button_hover_border="#e0b070", button_pressed=grad("#33241a", "#4b3323"),
        button_disabled="#3d2b20", disabled_text="#8f7a64", disabled_border="#5a4333",
        radius=2, edit_text="#f6e8d2", edit="#24180f", edit_border="#7d5b43", edit_radius=2,
        focus_border="#e0b070", selection="#9a672f", selection_text="#fff6e6", frame="#6d4f39",
        list_text="#ecdcc4", list="#2c1f17", list_alternate="#35261c", list_hover="#3f2d21",
        grid="#46342a", header=grad("#5a3f2c", "#3d2a1e"), header_text="#f3d6a6",
        trough="#25190f", chunk=hgrad("#8a5a2b", "#e0b070"), bar_radius=2,
        handle=grad("#f3d6a6", "#c8944f"), handle_border="#7a5230", handle_radius=3,
        handle_hover="#ffe3b3", scroll_handle=grad("#7d5b43", "#5e432f"), menu_text="#f0e0c8",
        menu="#35251b", tip_text="#f6e8d2", tip="#3f2c20",
    ),
    "skinhs.she": dict(
        title="粉色涂鸦", name="skinhs", arrows="dark",
        window=grad("#fff7fb", "#fde3ee", "#fbd0e2"), text="#5a1f3a", title_text="#b8286a",
        accent_text="#d23f80", link="#d23f80", link_hover="#8f1d52",
        button_text="#6b2145", button=grad("#ffffff", "#fbd3e4"), button_border="#ee8fb8",
        button_hover_text="#ffffff", button_hover=grad("#f58bb8", "#e0528f"),
        button_hover_border="#c93d7a", button_pressed=grad("#c93d7a", "#e0528f"),
        button_disabled="#fbeef4", disabled_text="#c9a2b4", disabled_border="#f1cadb",
        radius=8, edit_text="#5a1f3a", edit="#ffffff", edit_border="#f3a9c9", edit_radius=6,
        focus_border="#e0528f", selection="#f7a3c7", selection_text="#4a1030", frame="#f1b3cf",
        list_text="#5a1f3a", list="#fffafc", list_alternate="#fdeef5", list_hover="#fce2ee",
        grid="#f8d8e7", header=grad("#fff0f6", "#fbd3e4"), header_text="#a3245e",
        trough="#fff0f6", chunk=hgrad("#ffb3d1", "#e0528f"), bar_radius=5,
        handle=grad("#ff8fbf", "#e0528f"), handle_border="#b8286a", handle_radius=5,
        handle_hover="#ff6fab", scroll_handle=grad("#fbc3db", "#f59cc2"), menu_text="#5a1f3a",
        menu="#fff7fb", tip_text="#5a1f3a", tip="#fff0f6",
    ),
    "vista.she": dict(
        title="金属光泽", name="vista", arrows="dark",
        window=grad("#eef1f3", "#c9d0d6", "#aab3bb"), text="#1d252c", title_text="#0e1419",
        accent_text="#2f3b46", link="#2c4d6e", link_hover="#0d2d4d",
        button_text="#1d252c",
        button=grad((0, "#fdfdfd"), (0.48, "#e1e5e9"), (0.52, "#c6cdd3"), (1, "#e0e5e9")),
        button_border="#6f7b86", button_hover_text="#0b1117",
        button_hover=grad((0, "#ffffff"), (0.48, "#eef2f5"), (0.52, "#d3dae0"), (1, "#f1f4f7")),
        button_hover_border="#2f3b46",
        button_pressed=grad((0, "#b3bcc4"), (0.5, "#c9d0d6"), (1, "#dde2e6")),
        button_disabled="#d8dde1", disabled_text="#8a939b", disabled_border="#a7b0b8",
        radius=3, edit_text="#1d252c", edit="#f8f9fa", edit_border="#7d8892", edit_radius=2,
        focus_border="#2f3b46", selection="#5b6f82", selection_text="#ffffff", frame="#7d8892",
        list_text="#1d252c", list="#f4f6f8", list_alternate="#e6eaee", list_hover="#dde3e8",
        grid="#cdd3d9",
        header=grad((0, "#fbfbfc"), (0.5, "#dfe4e8"), (0.51, "#cbd2d8"), (1, "#dfe4e8")),
        header_text="#1d252c", trough="#d9dee2",
        chunk=grad((0, "#c3ccd4"), (0.5, "#8d99a4"), (0.51, "#6f7b86"), (1, "#9aa5af")),
        bar_radius=2,
        handle=grad((0, "#ffffff"), (0.5, "#d9dfe4"), (0.51, "#b9c2ca"), (1, "#e6eaee")),
        handle_border="#4f5b66", handle_radius=3, handle_hover="#f4f6f8",
        scroll_handle=grad((0, "#eef1f3"), (0.5, "#c9d0d6"), (0.51, "#b3bcc4"), (1, "#d3d9de")),
        menu_text="#1d252c", menu=grad("#f4f6f8", "#dde2e6"), tip_text="#1d252c",
        tip="#eef1f3",
    ),
    "science.she": dict(
        title="潮流动感", name="science", arrows="dark",
        window=grad("#ffffff", "#eefaf9", "#d3f1ee"), text="#123c3a", title_text="#007a74",
        accent_text="#e8601c", link="#00958e", link_hover="#e8601c",
        button_text="#ffffff", button=grad("#22c4ba", "#00958e"), button_border="#00857f",
        button_hover_text="#ffffff", button_hover=grad("#ff9a5c", "#ff6a1a"),
        button_hover_border="#e05a12", button_pressed=grad("#d9560f", "#ff7a2f"),
        button_disabled="#dcf1ef", disabled_text="#7fb3af", disabled_border="#b3e0dc",
        radius=4, edit_text="#123c3a", edit="#ffffff", edit_border="#7fd1cc", edit_radius=3,
        focus_border="#ff7a2f", selection="#00a29a", selection_text="#ffffff", frame="#8fd6d1",
        list_text="#123c3a", list="#ffffff", list_alternate="#f0faf9", list_hover="#e0f5f3",
        grid="#d3efec", header=grad("#e9f8f7", "#c7ece9"), header_text="#0b5e59",
        trough="#e6f6f5", chunk=hgrad("#00a29a", "#ff7a2f"), bar_radius=3,
        handle=grad("#ffb07f", "#ff7a2f"), handle_border="#d9560f", handle_radius=5,
        handle_hover="#ffc29b", scroll_handle=grad("#7fd9d3", "#35b8b0"), menu_text="#123c3a",
        menu="#fbfefe", tip_text="#123c3a", tip="#e9f8f7",
    ),
}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for file_name, palette in SKINS.items():
        (OUT / file_name).write_text(RULES.format(**palette), encoding="utf-8")


if __name__ == "__main__":
    main()
