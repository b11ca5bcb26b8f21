#pragma once
// Hyperlink box: a one-line caption that opens a web address when the left
// mouse button is pressed on it.
#include <windows.h>

#include <string>
#include <vector>

inline constexpr wchar_t kHyperlinkClass[] = L"MarrowickHyperlink";

inline constexpr COLORREF kHyperlinkColour = RGB(128, 128, 255);
inline constexpr COLORREF kHyperlinkHoverColour = RGB(255, 0, 255);

void RegisterHyperlinkClass(HINSTANCE instance);

// Creates the box as a child of parent with the GBK caption and the address
// it opens (copied); NULL on failure.
HWND CreateHyperlink(HWND parent, int id, int left, int top, int width, int height,
                     const char* caption, const char* address);

// Colour of the caption; a visited box keeps the ordinary colour.
COLORREF HyperlinkTextColour(bool hovered);

// Whether the box counts as visited: its last press opened the address.
// False before any press, after a press whose opening failed, and for a
// window that is not a hyperlink box of this process.
bool HyperlinkVisited(HWND box);

// Registry keys under HKEY_CLASSES_ROOT that may hold the browser's open
// command for ".htm" files, in the order they are tried: the one of the
// registered file class (when known), then the one under ".htm" itself.
std::vector<std::string> BrowserCommandKeys(const std::string& htmlFileClass);

// Command line that opens address with a registered open command: the
// command cut before its "%1" (and the quote that opens it), then a blank
// and the address in quotes. Empty, so that nothing is run, when the command
// or the address is empty or the address holds a character that could end
// the quotes or the line.
std::string BrowserCommandLine(std::string command, std::string address);

// Opens address in the browser: ShellExecuteA with "open", else the
// registered open command with WinExec. True when either reported success;
// an empty address opens nothing.
bool OpenWebAddress(const std::string& address);
