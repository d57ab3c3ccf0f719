// Listens to what the desktop game played through SDL's disk audio driver: raw 32-bit float
// samples, interleaved. Says how long, how loud and how many samples reached full scale.
//   check_audio FILE CHANNELS RATE
// Exits 1 when any sample clipped or the sound is silent.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: check_audio FILE CHANNELS RATE\n");
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "rb");
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  const int channels = std::atoi(argv[2]);
  const int rate = std::atoi(argv[3]);
  std::vector<float> buffer(4096);
  long samples = 0, clipped = 0;
  double peak = 0, energy = 0;
  for (size_t n; (n = std::fread(buffer.data(), sizeof(float), buffer.size(), file)) > 0;) {
    for (size_t i = 0; i < n; ++i) {
      const double s = std::fabs(buffer[i]);
      peak = std::max(peak, s);
      energy += s * s;
      if (s >= 0.999) ++clipped;
    }
    samples += static_cast<long>(n);
  }
  std::fclose(file);
  const double seconds =
      channels > 0 && rate > 0 ? static_cast<double>(samples) / channels / rate : 0;
  const double rms = samples ? std::sqrt(energy / static_cast<double>(samples)) : 0;
  std::printf("%.1f s of sound, peak %.3f (%.1f dBFS), rms %.3f, %ld clipped samples\n", seconds,
              peak, peak > 0 ? 20 * std::log10(peak) : -999.0, rms, clipped);
  if (rms < 1e-3) {
    std::printf("FAIL: the match was silent\n");
    return 1;
  }
  if (clipped > 0) {
    std::printf("FAIL: %ld samples clipped\n", clipped);
    return 1;
  }
  return 0;
}
