// Worker processes: copies of this process, each started with the whole program state as it
// stood at the moment of the call, that take requests from the parent one after another and
// answer each. Parent and worker speak through one connection that carries whole messages both
// ways. A worker that ends (a floating-point trap, any fault) ends alone: the parent learns how
// it ended and goes on with the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct Worker {
  int pid = -1;
  int channel = -1;               // the parent's end of the connection
  std::vector<uint8_t> received;  // bytes of a message not yet whole
};

// The processor cores this process may run on (at least 1).
int CoreCount();

// Starts a worker. Its standard output and error go nowhere. Returns true in the worker (which
// then reads with ReceiveFromParent, answers with SendToParent and ends with EndWorker) and
// false in the parent, where `worker` names it. A worker that cannot be started is run-time
// error 203 in the parent.
bool StartWorker(Worker& worker);

// ---- In a worker ----
// The parent's next message; false once the parent has stopped the worker (or is gone).
bool ReceiveFromParent(std::vector<uint8_t>& message);
// One message for the parent. A worker whose parent cannot read it ends with code 101.
void SendToParent(const void* data, size_t size);
// Ends the worker at once with `code`, without the exit handlers of the parent's program and
// without flushing buffers it inherited.
[[noreturn]] void EndWorker(int code);

// ---- In the parent ----
// One message for the worker; false when the worker has ended and cannot take it.
bool SendToWorker(Worker& worker, const void* data, size_t size);

// What WaitForWorker found: a whole message of one worker, or the end of one.
struct WorkerNews {
  size_t worker = 0;             // its index in the list given
  bool ended = false;            // it ended: exitCode says how
  int exitCode = 0;              // its exit code, or 128 + the signal that ended it
  std::vector<uint8_t> message;  // the message; when it ended, the bytes of an unfinished one
};

// Waits until one of the running workers (pid >= 0) has a whole message or has ended, and says
// which. An ended worker has been waited for and is marked as not running (pid -1). False when
// no worker runs.
bool WaitForWorker(std::vector<Worker>& workers, WorkerNews& news);

// Stops a running worker: its ReceiveFromParent returns false, and the parent waits for its end.
// Returns its exit code.
int StopWorker(Worker& worker);
// Stops every running worker of the list, all of them told first and then waited for.
void StopWorkers(std::vector<Worker>& workers);

}  // namespace platform
