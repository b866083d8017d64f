#include "GifWriter.h"

#include <gif_lib.h>

#include <QHash>
#include <algorithm>

#include <unistd.h>

#include "PublicFile.h"

namespace {

// The palette is the picture's own 256 most used colours, so the large flat areas keep their
// exact colour (a window may have to match them) and only rare edge shades move to a neighbour.
QList<QRgb> MostUsedColours(const QImage& rgb) {
  QHash<QRgb, qsizetype> counts;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) ++counts[line[x] | 0xff000000u];
  }
  std::vector<std::pair<qsizetype, QRgb>> byUse;
  byUse.reserve(size_t(counts.size()));
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) byUse.emplace_back(it.value(), it.key());
  std::sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
  QList<QRgb> table;
  for (size_t i = 0; i < byUse.size() && i < 256; ++i) table.push_back(byUse[i].second);
  return table;
}

}  // namespace

bool WriteGif(const QImage& image, const QString& path) {
  // We pick the palette and Qt maps every pixel to its nearest entry; giflib only stores them.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const QImage indexed = rgb.convertToFormat(QImage::Format_Indexed8, MostUsedColours(rgb), Qt::ThresholdDither | Qt::AvoidDither);
  const QList<QRgb> table = indexed.colorTable();
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  if (!map) return false;
  for (int i = 0; i < 256; ++i) {
    const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
    map->Colors[i] = GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
  }
  // giflib would create the file readable by its owner only.
  const int fd = CreatePublicFile(path);
  if (fd < 0) {
    GifFreeMapObject(map);
    return false;
  }
  int err = 0;
  GifFileType* gif = EGifOpenFileHandle(fd, &err);  // owns fd from here on
  if (!gif) {
    ::close(fd);
    GifFreeMapObject(map);
    return false;
  }
  bool ok = EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < indexed.height(); ++y)
    ok = EGifPutLine(gif, const_cast<GifByteType*>(indexed.constScanLine(y)), indexed.width()) == GIF_OK;
  EGifCloseFile(gif, &err);
  GifFreeMapObject(map);
  return ok;
}
