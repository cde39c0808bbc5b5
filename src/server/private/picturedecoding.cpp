#include "server/private/picturedecoding.h"

#include "foundation/threadhandover.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImageReader>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace velmora::server::detail {

namespace {

// How long the end waits for the decodes under way: each stops at its next read, a few kilobytes on.
constexpr int endWaitMs = 100;

struct Decoding {
    // Apart from Qt's global pool, which smooth scaling on the main thread waits for.
    QThreadPool pool;
    std::atomic<bool> ended{false};
    // Held while a picture is handed over, so that none is handed over once the end has begun.
    std::mutex handover;
};

// Made once and never destroyed: a decode that outlasts the end's wait still finds it.
Decoding& decoding()
{
    static Decoding* const made = [] {
        auto* state = new Decoding;
        // The application's destructor runs it, before the statics (Qt's image readers among them) go.
        qAddPostRoutine(&endDecoding);
        return state;
    }();
    return *made;
}

// The picture's bytes as the image reader reads them, until the decoding ends: the reader then meets the
// end of its input and stops. Not a QBuffer, which some readers would read directly from its memory.
class EndingInput final : public QIODevice {
public:
    explicit EndingInput(const QByteArray& body) : m_body(body) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    qint64 size() const override { return m_body.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (decoding().ended.load())
            return -1;
        const qint64 count = std::min(maxSize, qint64(m_body.size()) - pos());
        if (count <= 0)
            return 0;
        std::memcpy(data, m_body.constData() + pos(), std::size_t(count));
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_body;
};

}  // namespace

QImage decodePicture(const QByteArray& body, QSize shown)
{
    EndingInput input(body);
    QImageReader reader(&input);
    if (!shown.isEmpty()) {
        const QSize full = reader.size();
        const QSize covering = full.scaled(shown, Qt::KeepAspectRatioByExpanding);
        if (full.isValid() && covering.width() < full.width() && covering.height() < full.height())
            reader.setScaledSize(covering);
    }
    QImage image = reader.read();
    // What a stopped reader made of the part it had is no picture.
    return decoding().ended.load() ? QImage() : image;
}

void decodeOnPool(QByteArray body, QSize shown, std::function<void(QImage)> deliver)
{
    if (decoding().ended.load())
        return;
    startOnPool(decoding().pool, [body = std::move(body), shown, deliver = std::move(deliver)] {
        Decoding& state = decoding();
        QImage image = state.ended.load() ? QImage() : decodePicture(body, shown);
        std::lock_guard lock(state.handover);
        if (!state.ended.load())
            deliver(std::move(image));
    });
}

void endDecoding()
{
    Decoding& state = decoding();
    {
        std::lock_guard lock(state.handover);
        state.ended.store(true);
    }
    state.pool.clear();
    state.pool.waitForDone(endWaitMs);
}

}  // namespace velmora::server::detail
