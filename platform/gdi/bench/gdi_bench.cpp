// Speed of the drawing calls the window manager and controls lean on.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/gdi/device_target.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/realized_font.h"

namespace {

struct Target {
  Surface surface;
  HDC dc;
  Target(int w, int h) {
    surface.Resize(w, h, 0xFFFFFF);
    dc = CreateDeviceContextFor(DeviceTarget{&surface, POINT{0, 0}, {RECT{0, 0, w, h}}});
  }
  ~Target() { DestroyDeviceContext(dc); }
};

HFONT Fixed6x10() {
  return CreateFont(10, 6, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, FIXED_PITCH, "System");
}

// Arg 0: the System font; arg 1: the 6x10 fixed font.
void BM_TextOutLine(benchmark::State& state, const char* text) {
  Target t(640, 480);
  HFONT font = state.range(0) ? Fixed6x10() : 0;
  if (font) SelectObject(t.dc, font);
  const int len = static_cast<int>(std::strlen(text));
  for (auto _ : state) {
    TextOut(t.dc, 10, 10, text, len);
    benchmark::DoNotOptimize(t.surface.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * len);
  SelectObject(t.dc, GetStockObject(SYSTEM_FONT));
  if (font) DeleteObject(font);
}
BENCHMARK_CAPTURE(BM_TextOutLine, chars30, "Mon 12/03/1990 09:30 Dentist!!")->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_TextOutLine, chars21, "Wednesday, 14 October")->Arg(0)->Arg(1);

void BM_DrawTextWordBreak(benchmark::State& state) {
  Target t(640, 480);
  const char* text =
      "Remember to take the car to the garage before the end of the month, and ring the "
      "dentist about the appointment on Thursday afternoon.";
  for (auto _ : state) {
    RECT r{10, 10, 250, 200};
    DrawText(t.dc, text, -1, &r, DT_WORDBREAK);
  }
}
BENCHMARK(BM_DrawTextWordBreak);

void BM_FillRect640x480(benchmark::State& state) {
  Target t(640, 480);
  const RECT r{0, 0, 640, 480};
  HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
  for (auto _ : state) {
    FillRect(t.dc, &r, brush);
    benchmark::DoNotOptimize(t.surface.pixels.data());
  }
  DeleteObject(brush);
}
BENCHMARK(BM_FillRect640x480);

// Realizing a font: fontconfig match plus rendering the 1252 set of an
// outline face at 8 to 40 pixels. Programs pay this once per distinct
// LOGFONT (realized fonts are cached); the benchmark bypasses the cache.
void BM_RealizeOutlineFont(benchmark::State& state) {
  LOGFONT lf;
  std::strcpy(lf.lfFaceName, "Helv");
  int height = 8;
  for (auto _ : state) {
    lf.lfHeight = static_cast<std::int16_t>(height);
    gdi::RealizedFont font(lf);
    benchmark::DoNotOptimize(font.metrics().height);
    height = height >= 40 ? 8 : height + 1;
  }
}
BENCHMARK(BM_RealizeOutlineFont);

// The 6x10 bitmap font: no fontconfig, one strike.
void BM_RealizeFixedFont(benchmark::State& state) {
  LOGFONT lf;
  lf.lfHeight = 10;
  lf.lfWidth = 6;
  lf.lfPitchAndFamily = FIXED_PITCH;
  for (auto _ : state) {
    gdi::RealizedFont font(lf);
    benchmark::DoNotOptimize(font.metrics().height);
  }
}
BENCHMARK(BM_RealizeFixedFont);

}  // namespace

BENCHMARK_MAIN();
