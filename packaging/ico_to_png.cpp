// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time tool: writes chosen sizes of an .ico as PNG files, so the desktop icons are
// always the program's own icon.
//
//   ico_to_png ICON.ico SIZE=OUT.png...
//
// Fails when a size is not in the icon: a silently scaled picture would hide a changed .ico.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMap>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: ico_to_png ICON.ico SIZE=OUT.png...\n");
        return 2;
    }

    QMap<int, QImage> bySize;
    QImageReader reader(args[0], "ico");
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        const QImage image = reader.read();
        if (!image.isNull() && image.width() == image.height()) {
            bySize.insert(image.width(), image.convertToFormat(QImage::Format_ARGB32));
        }
    }
    if (bySize.isEmpty()) {
        std::fprintf(stderr, "ico_to_png: cannot read %s: %s\n", qPrintable(args[0]),
                     qPrintable(reader.errorString()));
        return 1;
    }

    for (const QString& arg : args.mid(1)) {
        const int equals = arg.indexOf(QLatin1Char('='));
        const int size = arg.left(equals).toInt();
        const QString out = arg.mid(equals + 1);
        if (equals < 1 || !bySize.contains(size)) {
            std::fprintf(stderr, "ico_to_png: %s: no such size in %s\n", qPrintable(arg),
                         qPrintable(args[0]));
            return 1;
        }
        if (!QDir().mkpath(QFileInfo(out).path()) || !bySize[size].save(out, "PNG")) {
            std::fprintf(stderr, "ico_to_png: cannot write %s\n", qPrintable(out));
            return 1;
        }
    }
    return 0;
}
