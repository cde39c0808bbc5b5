// A program that ends while pictures are decoded. It makes a large PNG of one colour (small on the wire, but
// read whole even when it is shown small), says how long one decode of it takes ("decode-ms N"), starts two
// decodes on the decoding pool and returns from main at once: it says "ending N" (N the moment, in
// nanoseconds of the monotonic clock) just before the application goes, and "delivered" for every picture
// handed over.
// With `--own-thread` it decodes on a thread of its own instead, which the end's wait does not cover, ends
// the decoding as soon as that decode has begun, and says how long the decode went on after the end
// ("went-on-ms N") and whether it gave a picture ("picture 1") or none ("picture 0").
#include "server/private/picturedecoding.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtEndian>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

quint32 crc32(const QByteArray& data)
{
    static const auto table = [] {
        std::array<quint32, 256> made{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            made[n] = c;
        }
        return made;
    }();
    quint32 c = 0xffffffffu;
    for (const char byte : data)
        c = table[(c ^ quint8(byte)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

QByteArray chunk(const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type) + data;
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    out += body;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(body), crc.data());
    return out + crc;
}

// A grey PNG of side × side pixels: every row one filter byte and zeros.
QByteArray blackPng(int side)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(side), header.data());
    qToBigEndian<quint32>(quint32(side), header.data() + 4);
    header[8] = 8;  // bits per sample; colour type 0: grey
    const QByteArray rows(qsizetype(side) * (side + 1), '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", qCompress(rows, 1).mid(4))
           + chunk("IEND", {});
}

void say(const char* line, long long number)
{
    std::printf("%s %lld\n", line, number);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace velmora::server::detail;
    QCoreApplication app(argc, argv);
    // 31 megapixels: within what Qt's image readers take at all.
    const QByteArray png = blackPng(5600);
    const QSize shown(64, 64);
    QElapsedTimer timer;
    timer.start();
    const QImage once = decodePicture(png, shown);
    if (once.size() != shown)
        return 2;
    say("decode-ms", timer.elapsed());
    if (app.arguments().contains(QStringLiteral("--own-thread"))) {
        std::atomic<bool> begun{false};
        QImage decoded;
        std::thread decode([&] {
            begun.store(true);
            decoded = decodePicture(png, shown);
        });
        while (!begun.load())
            std::this_thread::yield();
        timer.restart();
        endDecoding();
        decode.join();
        say("went-on-ms", timer.elapsed());
        say("picture", decoded.isNull() ? 0 : 1);
        return 0;
    }
    for (int i = 0; i < 2; ++i) {
        decodeOnPool(png, shown, [](const QImage&) {
            std::puts("delivered");
            std::fflush(stdout);
        });
    }
    say("ending", std::chrono::steady_clock::now().time_since_epoch().count());
    return 0;
}
