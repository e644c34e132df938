// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry for the animated cursor reader: any input must give either
// nothing or a cursor whose every index, size and delay is sound.
#include "options/anicurseur.h"

#include <QtGlobal>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The PNG decoder complains about every damaged frame; that is expected here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QByteArray octets = QByteArray::fromRawData(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    const auto a = lireAni(octets);
    if (!a) return 0;
    const auto n = a->images.size();
    if (n < 1 || n > anilimites::imagesMax || a->sequence.isEmpty() || a->sequence.size() != a->delaisMs.size())
        __builtin_trap();
    for (int k : a->sequence)
        if (k < 0 || k >= n) __builtin_trap();
    for (int d : a->delaisMs)
        if (d < anilimites::delaiMinMs || d > anilimites::delaiMaxMs) __builtin_trap();
    for (const ImageCurseur& i : a->images) {
        const QImage& img = i.image;
        if (img.isNull() || img.format() != QImage::Format_ARGB32 || img.width() > anilimites::coteMax ||
            img.height() > anilimites::coteMax || !img.rect().contains(i.pointChaud))
            __builtin_trap();
    }
    return 0;
}
