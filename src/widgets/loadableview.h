#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace velmora::widgets {

// Views whose contents are built by a named interface builder, installed into the view and pinned to
// its four edges. Builders register under a name (usually the view's class name) before first use.
class LoadableView {
public:
    using InterfaceBuilder = std::function<QWidget*(QWidget* owner)>;

    static void registerInterface(const QString& name, InterfaceBuilder builder);

    virtual ~LoadableView() = default;
    QWidget* mainView() const { return m_mainView; }
    // Builds the named contents and installs them as mainView; false (mainView unchanged) when there is
    // no such builder or it builds nothing.
    bool load(const QString& interfaceName);

protected:
    explicit LoadableView(QWidget* self)
        : m_self(self)
    {
    }

private:
    QWidget* m_self;
    QPointer<QWidget> m_mainView;
};

}  // namespace velmora::widgets
