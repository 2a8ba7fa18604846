// Writing new *.MSG messages one after the other in one process, into an
// empty folder: 1,000 and 10,000 messages. Writing must stay linear in the
// number of files the folder holds: the "growth" counter of the 10,000 run
// is its time per message over the 1,000 run's (limit 2; 1 is linear).
// The same 10,000 messages tossed by crashmail into a *.MSG area are the
// measure of the 10,000 run ("of_crashmail"; limit 2).
// One post (what `vtbase post` does) into folders of 2,000 and 20,000
// messages: its system calls must not grow with the folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/syscall_counter.h"
#include "msgbase/msg_base.h"
#include "tests/support/crashmail_setup.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"

namespace {

double& perMessageAtThousand() {
  static double seconds = 0;
  return seconds;
}

void put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// A type-2 packet from 2:240/1 to 2:240/5 with `count` echomail messages of
// TEST.ECHO, each with the text the benchmark writes itself.
std::string echoPacket(int count) {
  std::string packet;
  for (unsigned word : {1u, 5u, 2024u, 0u, 1u, 12u, 0u, 0u, 0u, 2u, 240u, 240u})
    put16(packet, word);
  packet += std::string(2, '\0');  // product, serial
  packet += std::string(8, '\0');  // password
  put16(packet, 2);
  put16(packet, 2);
  packet += std::string(20, '\0');
  for (int i = 0; i < count; ++i) {
    for (unsigned word : {2u, 1u, 5u, 240u, 240u, 0u, 0u}) put16(packet, word);
    packet += std::string("01 Jan 24  12:00:00") + '\0';
    packet +=
        std::string("All") + '\0' + "Bench Writer" + '\0' + "Message " + std::to_string(i) + '\0';
    char msgid[16];
    std::snprintf(msgid, sizeof msgid, "%08x", 0x10000 + i);
    packet += "AREA:TEST.ECHO\r\x01MSGID: 2:240/1 " + std::string(msgid) +
              "\rA line of text for the benchmark.\r--- \r * Origin: Bench (2:240/1)\r"
              "SEEN-BY: 240/1 5\r\x01PATH: 240/1\r";
    packet += '\0';
  }
  put16(packet, 0);
  return packet;
}

// Seconds crashmail takes to toss the packet (the whole process), or 0 when
// crashmail is not installed.
double crashmailTossSeconds(int count) {
  if (vt::testing::findProgram("crashmail").empty()) return 0;
  vt::testing::ScratchDirectory dir;
  const std::string prefs = vt::testing::writeCrashmailSetup(dir);
  dir.write("in/00000001.pkt", echoPacket(count));
  const auto start = std::chrono::steady_clock::now();
  vt::testing::ProgramResult r = vt::testing::runProgram({"crashmail", "SETTINGS", prefs, "TOSS"});
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  size_t tossed = 0;
  for (const char* area : {"echo", "bad"}) {
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir / area))
      ++tossed;
  }
  return r.status == 0 && tossed >= static_cast<size_t>(count) ? seconds : 0;
}

void BM_WriteMsgMessages(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  double perMessage = 0;
  for (auto _ : state) {
    state.PauseTiming();
    vt::testing::ScratchDirectory folder;
    vt::MsgBase base(folder.path() + "/area", "lastread", 0);
    if (!base.open()) state.SkipWithError("cannot open");
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
      vt::MessageHeader& h = base.header();
      h.clear();
      h.fromName = "Bench Writer";
      h.toName = "All";
      h.subject = "Message " + std::to_string(i);
      h.bodyLines.append("A line of text for the benchmark.\n");
      if (!base.writeMessage(false)) {
        state.SkipWithError("write failed");
        break;
      }
      base.releaseMessage();
    }
    perMessage =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / count;
    state.PauseTiming();
    base.close();
    state.ResumeTiming();
  }
  state.counters["us_per_message"] = perMessage * 1e6;
  if (count == 1000) perMessageAtThousand() = perMessage;
  if (count == 10000 && perMessageAtThousand() > 0) {
    state.counters["growth"] = perMessage / perMessageAtThousand();
  }
  if (count == 10000) {
    const double crashmail = crashmailTossSeconds(count);
    if (crashmail > 0) {
      state.counters["of_crashmail"] = perMessage * count / crashmail;
      state.counters["of_limit"] = perMessage * count / (2 * crashmail);
    }
  }
}
BENCHMARK(BM_WriteMsgMessages)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One post into a folder of `range(0)` messages: the open lists names only,
// the write looks at a bounded number of names.
void BM_PostIntoLargeArea(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  vt::testing::ScratchDirectory folder;
  std::string bytes(200, '\0');
  for (int i = 1; i <= files; ++i) folder.write("area/" + std::to_string(i) + ".msg", bytes);
  vt::bench::SyscallCounter calls;
  uint64_t made = 0;
  for (auto _ : state) {
    calls.start();
    vt::MsgBase base(folder.path() + "/area", "lastread", 0);
    base.setOpenForPosting(true);
    bool ok = base.open();
    vt::MessageHeader& h = base.header();
    h.clear();
    h.fromName = "Bench Poster";
    h.bodyLines.append("A posted line.\n");
    ok = ok && base.writeMessage(false);
    base.close();
    made += calls.stop();
    if (!ok) state.SkipWithError("post failed");
  }
  if (calls.available() && state.iterations() > 0) {
    state.counters["calls_per_post"] =
        static_cast<double>(made) / static_cast<double>(state.iterations());
  }
}
BENCHMARK(BM_PostIntoLargeArea)
    ->Arg(2000)
    ->Arg(20000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
