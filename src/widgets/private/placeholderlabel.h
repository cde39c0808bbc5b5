#pragma once
#include <QLabel>
#include <QPointer>

class QLineEdit;

namespace velmora::widgets {

// Draws a line edit's placeholder in its own colour and font, over the field while the field is empty.
// The field's own placeholder stays set (for accessibility) but is painted transparent.
class PlaceholderLabel final : public QLabel {
    Q_OBJECT
public:
    // The label already attached to `field`, or a new one.
    static PlaceholderLabel* attach(QLineEdit* field);
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PlaceholderLabel(QLineEdit* field);
    QPointer<QLineEdit> m_field;
    // The field as the object the filter watches: compared without a cast, which would be invalid on a
    // field that is being destroyed.
    const QObject* m_watched;
};

}  // namespace velmora::widgets
