// The kept threads: started on first use, then waiting for parts for the life of the process.
#include "win/WorkPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "win/Cores.h"

namespace win {
namespace {

constexpr std::size_t kMostParts = 8;

// One call's parts, shared by the threads that run them.
struct Job {
  const std::function<void(std::size_t)>* part = nullptr;
  std::size_t left = 0;  // parts not yet ended
  std::exception_ptr failure;
  std::condition_variable ended;
};

struct Task {
  std::shared_ptr<Job> job;
  std::size_t index;
};

class Pool {
 public:
  // Queues parts [1, parts) of the job; the caller runs part 0 (or all, see Finish).
  std::shared_ptr<Job> Start(std::size_t parts, const std::function<void(std::size_t)>& part, std::size_t first) {
    auto job = std::make_shared<Job>();
    job->part = &part;
    job->left = parts;
    {
      std::lock_guard lock(mutex_);
      // Enough threads for everything queued, Deferred work included.
      Grow(tasks_.size() + parts - first);
      for (std::size_t i = first; i < parts; ++i) tasks_.push_back({job, i});
    }
    // One task wakes one thread: the others would only find the queue empty again.
    if (parts - first == 1) wake_.notify_one();
    else wake_.notify_all();
    return job;
  }

  // Runs the job's parts nobody has taken yet (the caller never waits on a busy pool),
  // then waits for the others.
  void Finish(const std::shared_ptr<Job>& job) {
    while (true) {
      Task task;
      {
        std::lock_guard lock(mutex_);
        // From the back: a job's tasks are the latest queued, and threads take from the front.
        auto it = std::find_if(tasks_.rbegin(), tasks_.rend(), [&](const Task& t) { return t.job == job; });
        if (it == tasks_.rend()) break;
        task = std::move(*it);
        tasks_.erase(std::next(it).base());
      }
      RunOne(*job, task.index);
    }
    std::unique_lock lock(mutex_);
    job->ended.wait(lock, [&] { return job->left == 0; });
    if (job->failure) std::rethrow_exception(std::exchange(job->failure, nullptr));
  }

  void Run(std::size_t parts, const std::function<void(std::size_t)>& part) {
    auto job = Start(parts, part, 1);
    RunOne(*job, 0);
    Finish(job);
  }

  void RunOne(Job& job, std::size_t index) {
    std::exception_ptr failure;
    try {
      (*job.part)(index);
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    if (failure && !job.failure) job.failure = failure;
    if (--job.left == 0) job.ended.notify_all();
  }

 private:
  // Called with the mutex held. A thread that cannot be started leaves its parts to the caller.
  void Grow(std::size_t wanted) {
    // More threads than usable cores only take turns on them; one at least, for Deferred.
    const std::size_t most = std::max<std::size_t>(MostParts(), 2) - 1;
    while (threads_ < std::min(wanted, most)) {
      try {
        std::thread([this] { Serve(); }).detach();
        ++threads_;
      } catch (const std::system_error&) {
        return;
      }
    }
  }

  void Serve() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [&] { return !tasks_.empty(); });
      Task task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      RunOne(*task.job, task.index);
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> tasks_;
  std::size_t threads_ = 0;
};

// Never destroyed: its threads wait until the process ends.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

}  // namespace

struct Deferred::State {
  std::function<void()> work;
  std::function<void(std::size_t)> part;
  std::shared_ptr<Job> job;
  bool waited = false;
};

Deferred::Deferred(std::function<void()> work) : state_(new State) {
  state_->work = std::move(work);
  state_->part = [s = state_](std::size_t) { s->work(); };
  state_->job = ThePool().Start(1, state_->part, 0);
}

Deferred::~Deferred() {
  try {
    Wait();
  } catch (...) {
    // A failure nobody waited for is dropped with the work.
  }
  delete state_;
}

void Deferred::Wait() {
  if (state_->waited) return;
  state_->waited = true;
  ThePool().Finish(state_->job);
}

std::size_t MostParts() { return std::min<std::size_t>(UsableCores(), kMostParts); }

void RunParts(std::size_t parts, const std::function<void(std::size_t)>& part) {
  if (parts == 0) return;
  if (parts == 1) {
    part(0);
    return;
  }
  ThePool().Run(parts, part);
}

}  // namespace win
