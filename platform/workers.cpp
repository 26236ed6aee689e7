#include "platform/workers.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/runtime_error.h"

namespace platform {

namespace {

// A message is its length (4 bytes, this machine's order) and then its bytes.
constexpr size_t kHeader = sizeof(uint32_t);

struct WorkerState {
  int parentChannel = -1;           // in a worker: its end of the connection
  std::vector<int> workerChannels;  // in the parent: its ends of the running workers'
};

WorkerState workers;

bool SendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool SendMessage(int fd, const void* data, size_t size) {
  const uint32_t length = static_cast<uint32_t>(size);
  char header[kHeader];
  std::memcpy(header, &length, kHeader);
  return SendAll(fd, header, kHeader) && SendAll(fd, static_cast<const char*>(data), size);
}

// Reads exactly `size` bytes; false at the end of the connection or on a fault.
bool ReceiveAll(int fd, uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = recv(fd, data, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The first whole message of `received`, moved into `message`.
bool TakeMessage(std::vector<uint8_t>& received, std::vector<uint8_t>& message) {
  if (received.size() < kHeader) return false;
  uint32_t length = 0;
  std::memcpy(&length, received.data(), kHeader);
  if (received.size() - kHeader < length) return false;
  const auto begin = received.begin() + kHeader;
  message.assign(begin, begin + length);
  received.erase(received.begin(), begin + length);
  return true;
}

void Forget(int channel) {
  auto& open = workers.workerChannels;
  open.erase(std::remove(open.begin(), open.end(), channel), open.end());
}

int WaitForEnd(int pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The end of a worker whose connection has closed: the parent waits for it.
void Ended(Worker& worker, WorkerNews& news) {
  close(worker.channel);
  Forget(worker.channel);
  news.ended = true;
  news.exitCode = WaitForEnd(worker.pid);
  news.message.clear();
  if (worker.received.size() > kHeader) {
    news.message.assign(worker.received.begin() + kHeader, worker.received.end());
  }
  worker = Worker{};
}

}  // namespace

int CoreCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int n = CPU_COUNT(&set);
  return n < 1 ? 1 : n;
}

bool StartWorker(Worker& worker) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
    RaiseRuntimeError(kHeapOverflow, "StartWorker: socketpair");
  }
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(ends[0]);
    close(ends[1]);
    RaiseRuntimeError(kHeapOverflow, "StartWorker: fork");
  }
  if (pid == 0) {
    // A worker speaks through its connection only: what it would print (a fault's report
    // included) goes nowhere. The parent's ends of the other workers are not its own: holding
    // them would keep those workers from learning that the parent stopped them.
    close(ends[0]);
    for (const int channel : workers.workerChannels) close(channel);
    workers = WorkerState{};
    workers.parentChannel = ends[1];
    const int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere >= 0) {
      dup2(nowhere, 1);
      dup2(nowhere, 2);
      close(nowhere);
    }
    return true;
  }
  close(ends[1]);
  worker = Worker{};
  worker.pid = pid;
  worker.channel = ends[0];
  workers.workerChannels.push_back(ends[0]);
  return false;
}

bool ReceiveFromParent(std::vector<uint8_t>& message) {
  const int fd = workers.parentChannel;
  uint8_t header[kHeader];
  if (fd < 0 || !ReceiveAll(fd, header, kHeader)) return false;
  uint32_t length = 0;
  std::memcpy(&length, header, kHeader);
  message.resize(length);
  return ReceiveAll(fd, message.data(), length);
}

void SendToParent(const void* data, size_t size) {
  if (workers.parentChannel < 0 || !SendMessage(workers.parentChannel, data, size)) {
    EndWorker(kDiskWriteError);
  }
}

void EndWorker(int code) {
  if (workers.parentChannel >= 0) close(workers.parentChannel);
  _exit(code);
}

bool SendToWorker(Worker& worker, const void* data, size_t size) {
  return worker.pid >= 0 && SendMessage(worker.channel, data, size);
}

bool WaitForWorker(std::vector<Worker>& list, WorkerNews& news) {
  news = WorkerNews{};
  // A message read before, behind the one last returned.
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].pid >= 0 && TakeMessage(list[i].received, news.message)) {
      news.worker = i;
      return true;
    }
  }
  std::vector<pollfd> watched;
  std::vector<size_t> which;
  uint8_t buffer[65536];
  while (true) {
    watched.clear();
    which.clear();
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].pid < 0) continue;
      watched.push_back({list[i].channel, POLLIN, 0});
      which.push_back(i);
    }
    if (watched.empty()) return false;
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      RaiseRuntimeError(kDiskReadError, "WaitForWorker: poll");
    }
    for (size_t w = 0; w < watched.size(); ++w) {
      if (watched[w].revents == 0) continue;
      Worker& worker = list[which[w]];
      news.worker = which[w];
      const ssize_t n = recv(worker.channel, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      if (n <= 0) {
        Ended(worker, news);
        return true;
      }
      worker.received.insert(worker.received.end(), buffer, buffer + n);
      if (TakeMessage(worker.received, news.message)) return true;
    }
  }
}

int StopWorker(Worker& worker) {
  if (worker.pid < 0) return 0;
  close(worker.channel);
  Forget(worker.channel);
  const int code = WaitForEnd(worker.pid);
  worker = Worker{};
  return code;
}

void StopWorkers(std::vector<Worker>& workers) {
  // Every connection closed first, so that the workers end side by side.
  for (Worker& worker : workers) {
    if (worker.pid < 0) continue;
    close(worker.channel);
    Forget(worker.channel);
    worker.channel = -1;
  }
  for (Worker& worker : workers) {
    if (worker.pid >= 0) WaitForEnd(worker.pid);
    worker = Worker{};
  }
}

}  // namespace platform
