// make-artwork BIN_DIR: draws every registered picture and sound into BIN_DIR (skin/, sound/).
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "Artwork.h"
#include "ui/Fonts.h"

// A function-local static, so the ARTWORK registrars running in other files' static initialisers
// find it built, whatever order those files initialise in.
std::vector<ArtworkPainter>& ArtworkPainters() {
  static std::vector<ArtworkPainter> painters;
  return painters;
}

int main(int argc, char** argv) {
  // Set before the QGuiApplication is built, so painting needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-artwork BIN_DIR\n");
    return 2;
  }
  InstallFontSubstitutions();
  const QString bin = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(bin + "/skin");
  QDir().mkpath(bin + "/sound");
  int failed = 0;
  for (const auto& p : ArtworkPainters()) {
    if (!p.paint(bin)) {
      std::fprintf(stderr, "make-artwork: %s failed\n", p.name);
      ++failed;
    }
  }
  // Every painter runs even after one fails; any failure gives exit code 1.
  return failed == 0 ? 0 : 1;
}
