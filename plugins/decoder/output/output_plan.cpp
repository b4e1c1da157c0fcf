/*
 * Turns the device setting into an output kind and back, names the fallback kind, and sizes a
 * WASAPI buffer from the wanted latency and the device period, all without state.
 */
#include "plugins/decoder/output/output_plan.h"

#include <algorithm>
#include <cctype>

namespace quor {

namespace {
constexpr OutputKind kDefaultOutput = OutputKind::WaveOut;
}

OutputKind ParseOutputKind(const std::string& text) {
  std::string t;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "wasapi") return OutputKind::Wasapi;
  if (t == "wasapi-polled") return OutputKind::WasapiPolled;
  if (t == "waveout") return OutputKind::WaveOut;
  // A misspelt setting is not reported; it ends here with the default.
  return kDefaultOutput;
}

const char* OutputKindName(OutputKind kind) {
  switch (kind) {
    case OutputKind::Wasapi: return "wasapi";
    case OutputKind::WasapiPolled: return "wasapi-polled";
    case OutputKind::WaveOut: break;
  }
  return "waveout";
}

OutputKind OtherOutput(OutputKind kind) {
  return kind == OutputKind::WaveOut ? OutputKind::Wasapi : OutputKind::WaveOut;
}

WasapiPlan PlanWasapi(int latency_ms, int device_period_ms) {
  const int period = std::clamp(device_period_ms, 1, 500);
  // With latency 200 and period 10 the plan is buffer 200, refill 20, poll 50. The floor of 60
  // keeps buffer / 3 at 20 or more, so the refill clamp has valid bounds.
  const int buffer = std::clamp(std::max(latency_ms, 3 * std::max(period, 20)), 60, 4000);
  const int refill = std::clamp(std::max(period, 20), 1, buffer / 3);
  const int poll = std::clamp(buffer / 4, 20, 250);
  return {buffer, refill, poll};
}

}  // namespace quor
