#include "content/world/map_piece_meshes.h"

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/base/log.h"

namespace fw {

using platform::Mesh;
using platform::MeshFilter;

/// One making of a piece's meshes: the worker fills `result` unless it was called off first.
struct MapPieceMeshes::Job {
    std::vector<std::shared_ptr<const Recipe>> recipes;
    std::promise<Made> promise;
    std::future<Made> result;
    std::atomic<bool> calledOff{false};
};

namespace {

// One thread makes every piece's meshes, in the order asked for. It ends with the process, after
// the work in hand: what is still queued then is dropped unread.
class MeshWorker {
  public:
    static MeshWorker& Get() {
        static MeshWorker worker;
        return worker;
    }
    void Post(std::function<void()> work) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(work));
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }
    ~MeshWorker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            queue_.clear();
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

  private:
    void Run() {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                if (stop_) return;
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            work();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::thread thread_;
    bool stop_ = false;
};

}  // namespace

MapPieceMeshes::MapPieceMeshes(const MapPieceMeshes& other)
    : ComponentOf(other), entries_(other.entries_) {}

void MapPieceMeshes::Add(std::vector<MeshFilter*> filters, Recipe recipe) {
    assert(recipe && "a streamed mesh needs a recipe");
    Entry entry;
    for (MeshFilter* filter : filters) {
        assert(filter && "a streamed mesh belongs to an object's filter");
        filter->sharedMesh.reset();
        entry.filters.emplace_back(filter);
    }
    entry.recipe = std::make_shared<const Recipe>(std::move(recipe));
    entries_.push_back(std::move(entry));
    installed_ = false;
}

void MapPieceMeshes::OnEnable() {
    // Made from the end of the frame, once the frame's game code has settled which pieces show.
    wanted_ = true;
}

void MapPieceMeshes::OnDisable() {
    wanted_ = false;
    if (job_) job_->calledOff = true;
    job_.reset();
    Release();
}

void MapPieceMeshes::LateUpdate() {
    if (!wanted_ || installed_ || entries_.empty()) return;
    // Started at the end of the frame the piece was shown, put in at the end of the next one, on
    // every run alike: a slow worker holds that frame up, never a later one.
    if (job_)
        Install();
    else
        Begin();
}

void MapPieceMeshes::Begin() {
    auto job = std::make_shared<Job>();
    job->recipes.reserve(entries_.size());
    for (const Entry& e : entries_) job->recipes.push_back(e.recipe);
    job->result = job->promise.get_future();
    MeshWorker::Get().Post([job] {
        Made made;
        if (!job->calledOff) {
            made.reserve(job->recipes.size());
            for (const auto& recipe : job->recipes) made.push_back((*recipe)());
        }
        job->promise.set_value(std::move(made));
    });
    job_ = std::move(job);
}

void MapPieceMeshes::Install() {
    const Made made = job_->result.get();
    job_.reset();
    for (std::size_t i = 0; i < entries_.size() && i < made.size(); ++i) {
        const Entry& e = entries_[i];
        if (made[i].size() != e.filters.size())
            platform::LogError("map piece \"{}\": a recipe made {} meshes for {} objects",
                               gameObject().name(), made[i].size(), e.filters.size());
        for (std::size_t k = 0; k < e.filters.size() && k < made[i].size(); ++k)
            if (MeshFilter* filter = e.filters[k].get()) filter->sharedMesh = made[i][k];
    }
    installed_ = true;
}

void MapPieceMeshes::Release() {
    for (const Entry& e : entries_)
        for (const auto& ref : e.filters)
            if (MeshFilter* filter = ref.get()) filter->sharedMesh.reset();
    installed_ = false;
}

void MapPieceMeshes::RemapReferences(const platform::CloneMap& map) {
    for (Entry& e : entries_)
        for (auto& ref : e.filters) ref = map.Remap(ref);
}

void StreamMeshes(platform::GameObject& within, std::vector<platform::GameObject*> objects,
                  MapPieceMeshes::Recipe recipe) {
    auto* streamer = within.GetComponentInParent<MapPieceMeshes>();
    if (!streamer) return;
    std::vector<MeshFilter*> filters;
    for (platform::GameObject* o : objects) {
        auto* filter = o ? o->GetComponent<MeshFilter>() : nullptr;
        assert(filter && "only drawn objects have streamed meshes");
        if (filter) filters.push_back(filter);
    }
    streamer->Add(std::move(filters), std::move(recipe));
}

}  // namespace fw
