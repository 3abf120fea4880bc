#pragma once
// Last positions (and some sizes) of the windows, in screen pixels, and the main window's
// placement. The windows write their geometry back here while the program runs; it is stored at
// program end.

namespace kv {

struct WindowPositions {
    // First and second picture window. The sizes have no stored default: these are ours.
    int GraphikLinks = 1, GraphikOben = 22, GraphikHoehe = 360, GraphikBreite = 480;
    int Graphik2Links = 300, Graphik2Oben = 22, Graphik2Hoehe = 360, Graphik2Breite = 480;
    int AnzeigeLinks = 1, AnzeigeOben = 22;                  // article detail view
    int OptionenOben = 22, OptionenLinks = 1;                // options dialog
    int EingabeLinks = 1, EingabeOben = 22;                  // article edit window
    int UeberLinks = 200, UeberOben = 70;                    // about dialog (stored, never used to place it)
    int GesamtOben = 1, GesamtLinks = 35, GesamtHoehe = 480; // statistics window

    bool operator==(const WindowPositions&) const = default;
};

enum class WindowState { Normal, Maximized, Minimized };

struct MainWindowPlacement {
    // The normal (not maximised) bounds.
    int Links = 1, Oben = 1, Breite = 640, Hoehe = 491;
    WindowState State = WindowState::Normal;
    // False when the stored state text was none of the known ones: the window keeps its state.
    bool StateKnown = true;

    bool operator==(const MainWindowPlacement&) const = default;
};

} // namespace kv
