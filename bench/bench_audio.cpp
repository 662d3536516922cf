// Voice costs per 20 ms frame: Speex encoding and decoding on the network
// thread, and the sound thread's output callback mixing a voice frame with
// an auxiliary layer.  Goal: a narrow-band or wide-band frame encodes and
// decodes in well under its 20 ms (below 2 ms), and the callback, which runs
// in the sound library's real-time thread, stays below 20 microseconds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "PortAudio.h"
#include "RyLog.h"
#include "RyNetAudioIO.h"
#include "Speex.h"

namespace
{
std::vector<short> tone(int samples, int rate)
{
  std::vector<short> out(samples);
  for (int i = 0; i < samples; ++i)
    out[i] = static_cast<short>(8000 * std::sin(2 * M_PI * 440 * i / rate));
  return out;
}

void BM_SpeexEncodeDecode(benchmark::State &state)
{
  const int format = static_cast<int>(state.range(0));
  Speex codec(format);
  codec.init();
  const int frame = codec.inputFrameSize();
  std::vector<short> in = tone(frame, codec.getSamplingRate()), work(frame), out(frame);
  unsigned char bytes[128];
  for (auto _ : state)
  {
    work = in;
    int n = codec.encodeFrame(work.data(), bytes, sizeof(bytes));
    benchmark::DoNotOptimize(codec.decodeFrame(bytes, n, out.data()));
  }
  state.SetLabel(codec.getID());
}
BENCHMARK(BM_SpeexEncodeDecode)
  ->Arg(RyNetAudioIO::SPEEX_NB_FMT)
  ->Arg(RyNetAudioIO::SPEEX_WB_FMT)
  ->Unit(benchmark::kMicrosecond);

void BM_OutputCallbackMix(benchmark::State &state)
{
  RyNetAudioIO engine(RyNetAudioIO::SPEEX_NB_FMT, 300);
  engine.initCodec();
  PortAudio *device = dynamic_cast<PortAudio *>(engine.getAudio());
  std::vector<short> samples = tone(160, 8000);
  std::vector<RyNetAudioIO::FrameQueue *> &layers = *engine.getAuxLayers();
  layers.push_back(new RyNetAudioIO::FrameQueue(500, RyNetAudioIO::Frame()));
  std::vector<float> out(160 * 2);
  for (auto _ : state)
  {
    state.PauseTiming();
    engine.lockOutputFrames();
    engine.pushOutputFrame_NoLock(samples.data(), 160, 32768);
    engine.pushOutputFrame_NoLock(samples.data(), 160, 32768, layers[0]);
    engine.unlockOutputFrames();
    state.ResumeTiming();
    benchmark::DoNotOptimize(audioOutputCB(nullptr, out.data(), 160, nullptr, 0, device));
  }
}
BENCHMARK(BM_OutputCallbackMix)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char **argv)
{
  RyLog::init(RyLog::None, RyLog::Terse);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
