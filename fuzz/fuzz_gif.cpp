// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry for the picture loading path of the picture control: the same
// QImageReader calls (format from the content, animation support, frame count,
// first frame, then every frame in turn), the pixmap made from the first frame,
// and for a multi-frame picture the QMovie that animates it. Any input must give
// a picture or a refusal, within the allocation limit.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QPixmap>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
constexpr int imagesMax = 64;  // frames read per input: enough to walk any real animation
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The decoders warn about every damaged picture; that is expected here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication app(*argc, *argv);
    // A 20-byte header may claim a 65535 x 65535 picture: refuse those before
    // decoding. The largest picture of the program, the 792 x 573 background, takes
    // under 2 MB in 32 bits: 4 MB keeps every real size and more, and spares each
    // input the filling of tens of megabytes that made this fuzzer slow.
    QImageReader::setAllocationLimit(4);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    // Over libFuzzer's own copy of the input, sized to it, so that AddressSanitizer
    // sees any read past its end; opened read-only, the buffer never writes to it.
    QByteArray octets = QByteArray::fromRawData(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    {
        QBuffer tampon(&octets);
        tampon.open(QIODevice::ReadOnly);
        QImageReader lecteur(&tampon);
        lecteur.setDecideFormatFromContent(true);
        const bool plusieurs = lecteur.supportsAnimation() && lecteur.imageCount() > 1;
        const QImage premiere = lecteur.read();
        if (premiere.isNull()) return 0;
        const QPixmap pixmap = QPixmap::fromImage(premiere);
        if (pixmap.size() != premiere.size()) __builtin_trap();
        for (int i = 0; i < imagesMax && lecteur.jumpToNextImage(); ++i) {
            const QImage suivante = lecteur.read();
            if (suivante.isNull()) break;
            (void)lecteur.nextImageDelay();
        }
        if (!plusieurs) return 0;
    }
    // The control animates multi-frame pictures with a QMovie caching every frame.
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    QMovie film(&tampon);
    film.setCacheMode(QMovie::CacheAll);
    if (!film.isValid()) return 0;
    for (int i = 0; i < imagesMax && film.jumpToNextFrame(); ++i) (void)film.currentPixmap();
    // Back to the start from the cache, as a looping animation does.
    film.jumpToFrame(0);
    (void)film.currentPixmap();
    return 0;
}
