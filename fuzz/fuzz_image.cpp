// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry for the one reader of pictures (plateforme/lireimage.h), which
// the picture control calls for every picture it loads: any input must give a
// refusal with a reason, or frames of one size within the bounds, each with
// its delay, in a form drawn as it is.
#include "plateforme/lireimage.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The decoders warn about every damaged picture; that is expected here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication app(*argc, *argv);
    // Refused before decoding, as a damaged header may claim a huge picture: 4 MB
    // keeps the board's background and more, and spares each input the filling
    // of tens of megabytes that would make this fuzzer slow.
    QImageReader::setAllocationLimit(4);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    // Over libFuzzer's own copy of the input, sized to it, so that AddressSanitizer
    // sees any read past its end; opened read-only, the buffer never writes to it.
    QByteArray octets = QByteArray::fromRawData(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    const ImageLue lue = lireTrames(tampon);
    if (lue.trames.empty()) {
        if (lue.erreur.isEmpty()) __builtin_trap();
        return 0;
    }
    if (lue.trames.size() != lue.delais.size() || lue.trames.size() > size_t(k_tramesMax)) __builtin_trap();
    const QSize premiere = lue.trames.front().size();
    if (premiere.isEmpty() || premiere.width() > k_coteMax || premiere.height() > k_coteMax) __builtin_trap();
    for (size_t i = 0; i < lue.trames.size(); ++i) {
        const QImage& t = lue.trames[i];
        if (t.size() != premiere || lue.delais[i] <= 10) __builtin_trap();
        if (t.format() != QImage::Format_ARGB32_Premultiplied && t.format() != QImage::Format_RGB888) __builtin_trap();
        (void)t.pixel(t.width() - 1, t.height() - 1);
    }
    return 0;
}
