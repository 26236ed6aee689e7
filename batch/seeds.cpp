#include "batch/seeds.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "batch/program_state.h"
#include "dynamics/parameters.h"
#include "dynamics/random.h"
#include "dynamics/state.h"
#include "platform/runtime_error.h"
#include "platform/workers.h"

namespace batch {

namespace {

// Seeds handed to a worker before it has answered the one it plays, so that it never waits
// for the parent between two seeds.
constexpr size_t kSeedsAhead = 2;

template <typename T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
bool Get(const std::vector<uint8_t>& in, size_t& at, T& value) {
  if (at + sizeof value > in.size()) return false;
  std::memcpy(&value, in.data() + at, sizeof value);
  at += sizeof value;
  return true;
}

// Plays one seed from the current state: the indicators of every year, the rows refused, and
// what stopped it.
std::string PlaySeed(const RunPlan& plan, long seed) {
  SeedRun run;
  run.seed = seed;
  Play play;
  play.plan = plan;
  play.plan.keepState = false;
  play.plan.keepTableRows = false;
  play.plan.keepTablesText = false;
  play.seedRun = &run;
  play.quiet = true;
  play.writeRecords = false;
  std::string why;
  try {
    UseSeed(seed);
    PlayYears(play, why);
  } catch (const platform::RuntimeError& error) {
    why = "Runtime error " + std::to_string(error.code) + " at " + error.place;
  } catch (...) {
    why = "stopped by an unexpected fault";
  }
  std::string out;
  Put(out, static_cast<uint32_t>(run.years.size()));
  for (size_t y = 0; y < run.years.size(); ++y) {
    Put(out, run.years[y]);
    Put(out, static_cast<int32_t>(run.refusedRows[y]));
  }
  Put(out, run.failedYear);
  Put(out, static_cast<uint32_t>(why.size()));
  out += why;
  return out;
}

// In a worker: seed after seed as the parent hands them out, each answered with its result and
// followed by the state after start-up put back, until the parent stops it.
[[noreturn]] void RunWorker(const RunPlan& plan, const ProgramState& start) {
  std::vector<uint8_t> request;
  while (platform::ReceiveFromParent(request)) {
    int64_t seed = 0;
    size_t at = 0;
    if (!Get(request, at, seed)) break;
    const std::string result = PlaySeed(plan, static_cast<long>(seed));
    platform::SendToParent(result.data(), result.size());
    RestoreProgramState(start);
  }
  platform::EndWorker(0);
}

SeedRun ReadSeedRun(long seed, const std::vector<uint8_t>& bytes, int exitCode) {
  SeedRun run;
  run.seed = seed;
  size_t at = 0;
  uint32_t count = 0;
  uint32_t length = 0;
  bool whole = Get(bytes, at, count);
  for (uint32_t y = 0; whole && y < count; ++y) {
    Indicators values{};
    int32_t refused = 0;
    whole = Get(bytes, at, values) && Get(bytes, at, refused);
    if (!whole) break;
    run.years.push_back(values);
    run.refusedRows.push_back(refused);
  }
  whole = whole && Get(bytes, at, run.failedYear) && Get(bytes, at, length) &&
          at + length == bytes.size();
  if (whole) run.failure.assign(reinterpret_cast<const char*>(bytes.data()) + at, length);
  if (!whole || exitCode != 0) {
    // The floating-point trap ends the worker of the seed with the fault's number.
    run.failure = exitCode == platform::kDivisionByZero ? "Runtime error 200 (division by zero)"
                  : exitCode == platform::kFloatingPointOverflow
                      ? "Runtime error 205 (floating-point overflow)"
                  : exitCode == platform::kInvalidFloatingPointOperation
                      ? "Runtime error 207 (an invalid floating-point operation)"
                      : "the process of the seed ended with code " + std::to_string(exitCode);
  }
  return run;
}

// The seeds not yet handed out: those of a worker that ended first, then the next in order.
struct SeedQueue {
  std::deque<long> again;
  long next = 1;
  long last = 0;
};

long TakeSeed(SeedQueue& queue) {
  if (!queue.again.empty()) {
    const long seed = queue.again.front();
    queue.again.pop_front();
    return seed;
  }
  return queue.next <= queue.last ? queue.next++ : 0;
}

bool SeedsLeft(const SeedQueue& queue) {
  return !queue.again.empty() || queue.next <= queue.last;
}

// Hands the worker seeds until it holds kSeedsAhead; one it cannot take goes back.
void Feed(platform::Worker& worker, std::deque<long>& given, SeedQueue& queue) {
  while (given.size() < kSeedsAhead) {
    const long seed = TakeSeed(queue);
    if (seed == 0) return;
    const int64_t request = seed;
    if (!platform::SendToWorker(worker, &request, sizeof request)) {
      queue.again.push_front(seed);
      return;
    }
    given.push_back(seed);
  }
}

}  // namespace

void UseSeed(long long seed) {
  dynamics::st.randomMode = dynamics::kClassMode;
  dynamics::st.classKey = static_cast<uint32_t>(seed);
}

std::vector<SeedRun> RunSeeds(const RunPlan& plan, long seeds, int jobs) {
  std::vector<SeedRun> runs(static_cast<size_t>(seeds));
  if (seeds <= 0) return runs;
  const ProgramState start = TakeProgramState();
  SeedQueue queue;
  queue.last = seeds;
  const size_t count = static_cast<size_t>(jobs < 1 ? 1 : jobs < seeds ? jobs : seeds);
  std::vector<platform::Worker> workers(count);
  std::vector<std::deque<long>> given(count);
  for (size_t w = 0; w < count; ++w) {
    if (platform::StartWorker(workers[w])) RunWorker(plan, start);
    Feed(workers[w], given[w], queue);
  }
  long done = 0;
  platform::WorkerNews news;
  while (done < seeds && platform::WaitForWorker(workers, news)) {
    const size_t w = news.worker;
    if (!news.ended) {
      const long seed = given[w].front();
      given[w].pop_front();
      runs[seed - 1] = ReadSeedRun(seed, news.message, 0);
      ++done;
      Feed(workers[w], given[w], queue);
      continue;
    }
    // The worker ended in the seed it was playing: that seed stops with the reason, the seeds
    // handed to it after go to the next worker, and a new worker from this process's state,
    // still the state after start-up, takes its place.
    if (!given[w].empty()) {
      const long seed = given[w].front();
      given[w].pop_front();
      runs[seed - 1] = ReadSeedRun(seed, news.message, news.exitCode);
      ++done;
      queue.again.insert(queue.again.begin(), given[w].begin(), given[w].end());
      given[w].clear();
    }
    if (SeedsLeft(queue)) {
      if (platform::StartWorker(workers[w])) RunWorker(plan, start);
      Feed(workers[w], given[w], queue);
    }
  }
  platform::StopWorkers(workers);
  return runs;
}

namespace {

// The bands of some years as bytes, and back: each year's number, its counts and its three
// bands of indicators.
std::string BandBytes(const SeedBands& bands) {
  std::string out;
  Put(out, static_cast<uint32_t>(bands.years.size()));
  for (size_t y = 0; y < bands.years.size(); ++y) {
    Put(out, bands.years[y]);
    Put(out, static_cast<int32_t>(bands.played[y]));
    Put(out, static_cast<int32_t>(bands.failed[y]));
    Put(out, static_cast<int32_t>(bands.refused[y]));
    Put(out, bands.p05[y]);
    Put(out, bands.p50[y]);
    Put(out, bands.p95[y]);
  }
  return out;
}

bool AppendBandBytes(const std::vector<uint8_t>& in, SeedBands& bands) {
  size_t at = 0;
  uint32_t count = 0;
  if (!Get(in, at, count)) return false;
  for (uint32_t y = 0; y < count; ++y) {
    uint16_t year = 0;
    int32_t played = 0, failed = 0, refused = 0;
    Indicators p05{}, p50{}, p95{};
    if (!(Get(in, at, year) && Get(in, at, played) && Get(in, at, failed) && Get(in, at, refused) &&
          Get(in, at, p05) && Get(in, at, p50) && Get(in, at, p95))) {
      return false;
    }
    bands.years.push_back(year);
    bands.played.push_back(played);
    bands.failed.push_back(failed);
    bands.refused.push_back(refused);
    bands.p05.push_back(p05);
    bands.p50.push_back(p50);
    bands.p95.push_back(p95);
  }
  return at == in.size();
}

void AppendBands(const SeedBands& part, SeedBands& bands) {
  auto append = [](auto& to, const auto& from) { to.insert(to.end(), from.begin(), from.end()); };
  append(bands.years, part.years);
  append(bands.played, part.played);
  append(bands.failed, part.failed);
  append(bands.refused, part.refused);
  append(bands.p05, part.p05);
  append(bands.p50, part.p50);
  append(bands.p95, part.p95);
}

}  // namespace

SeedBands BandsOfSeeds(const std::vector<SeedRun>& runs, uint16_t firstYear, int years, int jobs) {
  // A few years a worker at least: a worker's start costs about as much as a year's bands of a
  // thousand seeds.
  constexpr int kFewestYearsAWorker = 2;
  const int count = std::max(1, std::min(jobs, years / kFewestYearsAWorker));
  if (count <= 1 || runs.size() < 2) return BandsOf(runs, firstYear, years);
  std::vector<platform::Worker> workers(static_cast<size_t>(count));
  std::vector<std::pair<int, int>> share(static_cast<size_t>(count));
  for (int w = 0; w < count; ++w) {
    share[w] = {years * w / count, years * (w + 1) / count};
    if (platform::StartWorker(workers[w])) {
      const std::string bytes =
          BandBytes(BandsOfYears(runs, firstYear, share[w].first, share[w].second));
      platform::SendToParent(bytes.data(), bytes.size());
      platform::EndWorker(0);
    }
  }
  // Each worker's years as they come; a worker that did not answer has its years made here.
  std::vector<std::optional<SeedBands>> parts(static_cast<size_t>(count));
  platform::WorkerNews news;
  while (platform::WaitForWorker(workers, news)) {
    SeedBands part;
    if (!news.ended && AppendBandBytes(news.message, part)) parts[news.worker] = std::move(part);
    platform::StopWorker(workers[news.worker]);
  }
  SeedBands bands;
  for (int w = 0; w < count; ++w) {
    if (!parts[w]) parts[w] = BandsOfYears(runs, firstYear, share[w].first, share[w].second);
    AppendBands(*parts[w], bands);
  }
  return bands;
}

}  // namespace batch
