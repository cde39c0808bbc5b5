#pragma once
// One Xlib connection of our own. Errors about windows that went away are recorded instead of ending the
// process, and a lost server only marks the connection as lost: the program keeps running.
#include <QByteArray>
#include <QString>

using Display = struct _XDisplay;

namespace velmora::platform {

class XConnection {
public:
    // Opens the display named `name`, or $DISPLAY when it is empty.
    explicit XConnection(const QByteArray& name = {});
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool isOpen() const { return m_display != nullptr; }
    Display* display() const { return m_display; }
    int fileDescriptor() const;
    QString name() const { return m_name; }
    // The server went away; nothing but the destructor may touch the display any more.
    bool isLost() const { return m_lost; }
    // The code of the first protocol error since the last call (0: none), e.g. BadWindow.
    int takeError();

private:
    friend struct XConnectionHandlers;

    Display* m_display = nullptr;
    QString m_name;
    bool m_lost = false;
    int m_error = 0;
};

}  // namespace velmora::platform
