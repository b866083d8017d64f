#pragma once
// Our own artwork, drawn by the project at build time. Each painter file registers itself with
// ARTWORK(name) and writes its files into the output folder it is given (bin/ of the build).
#include <QString>
#include <functional>
#include <vector>

struct ArtworkPainter {
  const char* name;
  std::function<bool(const QString& binDir)> paint;
};
std::vector<ArtworkPainter>& ArtworkPainters();

struct ArtworkRegistrar {
  ArtworkRegistrar(const char* name, std::function<bool(const QString&)> paint) {
    ArtworkPainters().push_back({name, std::move(paint)});
  }
};
#define ARTWORK_CONCAT2(a, b) a##b
#define ARTWORK_CONCAT(a, b) ARTWORK_CONCAT2(a, b)
// ARTWORK(fn): registers bool fn(const QString& binDir).
#define ARTWORK(fn) static ArtworkRegistrar ARTWORK_CONCAT(artworkRegistrar_, __LINE__)(#fn, fn)
