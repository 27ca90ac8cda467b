#pragma once

#include <QPointer>

namespace dialogs {

// The shared default instance of a window class: created on first use, released
// on request or when the window is deleted, then created anew on the next use.
template <class W>
class DefaultInstance {
public:
    static W& get()
    {
        if (!ptr()) { ptr() = new W(); }
        return *ptr();
    }
    static bool exists() { return !ptr().isNull(); }
    static W* peek() { return ptr().data(); }
    // Closes and deletes the instance; the next get() makes a new one.
    static void release()
    {
        if (W* w = ptr().data()) {
            ptr().clear();
            w->hide();
            delete w;
        }
    }

private:
    static QPointer<W>& ptr()
    {
        static QPointer<W> instance;
        return instance;
    }
};

} // namespace dialogs
