// The engine service behind platform::Assets: the index of assets/, the
// loaded templates and data assets, and the queue of asynchronous operations.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/runtime/engine.h"

namespace platform {

class SceneObject;

class AssetLoader final : public EngineSystem {
public:
    AssetLoader();
    ~AssetLoader() override;
    static AssetLoader& Get();

    void OnStage(FrameStage stage) override;
    void OnShutdown() override;

    // Index entry of one address.
    struct Entry {
        std::string address;
        std::string file;            // path relative to assets/ ("track/coin.json"), "<built-in>" for code assets
        std::vector<std::string> labels;
        std::shared_ptr<void> json;  // the asset's JSON node (nlohmann::json), from first load until loaded
        std::size_t nodeBegin = 0, nodeEnd = 0;  // where the node lies in its file
        bool isTemplate = false;
        // once loaded
        bool loaded = false, failed = false, loading = false;
        std::string error;
        std::unique_ptr<Asset> asset;
        SceneObject* templateRoot = nullptr;  // owned by the template store
        // Released instances kept for reuse (KeepReleasedInstances), inactive
        // roots of their scene, reset to the template.
        std::vector<Ref<SceneObject>> kept;
    };

    bool Exists(const std::string& address) const { return m_Index.count(address) > 0; }
    const Entry* Find(const std::string& address) const;
    std::vector<std::string> AddressesWithLabel(const std::string& label) const;
    std::vector<std::string> AllAddresses() const;
    // Loads now; null on failure (error logged once).
    Entry* Load(const std::string& address);
    void RegisterBuiltin(std::string address, std::unique_ptr<Asset> asset);
    // Errors of the index itself (bad JSON, duplicate addresses).
    const std::vector<std::string>& indexErrors() const { return m_IndexErrors; }
    // Every content file that failed to load in this engine, in order: the
    // index's errors, then each asset, template or scene refused when it was
    // first loaded (content loads lazily, so these grow during a run).
    const std::vector<std::string>& contentErrors() const { return m_ContentErrors; }
    void NoteContentError(std::string error) { m_ContentErrors.push_back(std::move(error)); }

    // Content files are read whole; a larger one is refused unread.
    static constexpr std::size_t k_MaxFileBytes = 16u << 20;

    // Asynchronous operations.
    struct Op {
        enum class Kind { Instantiate, LoadOne, LoadLabel } kind = Kind::Instantiate;
        // The address or label. An indexed address is the index's own copy
        // (the track queues one for every obstacle and pickup it places, and a
        // copy of the text each time was an allocation); anything else is
        // held by the operation itself.
        const std::string& key() const { return indexedKey ? *indexedKey : ownKey; }
        const std::string* indexedKey = nullptr;
        std::string ownKey;
        std::int64_t dueFrame = 0;
        Vec3 position;
        Quat rotation;
        bool hasParent = false;
        Ref<Transform> parent;
        bool wantTemplate = false;
        std::function<bool(Object&)> onLoaded;
        std::shared_ptr<AsyncOpState> state;
        std::shared_ptr<AsyncOpStateOf<Ref<SceneObject>>> instanceState;
    };
    void Enqueue(Op op);
    // Before the first frame only: completes every operation asked for so far
    // (their callbacks, then the routines awaiting them), as the first frame's
    // completion stage would have, so content a launch asks for ahead of its
    // first scene is there when that scene starts. Once frames run it does
    // nothing and returns false: completions then keep their place in the frame.
    bool CompleteBeforeFirstFrame();
    int PendingCount() const { return static_cast<int>(m_Ops.size()); }
    // Operations queued so far (how a benchmark tells the frames that asked for content).
    std::uint64_t operationsQueued() const { return m_OperationsQueued; }
    bool Release(SceneObject* instance);
    // Sets `op`'s key to `key`, the index's copy when `key` is an indexed address.
    void SetKey(Op& op, std::string_view key) const;
    // While on, released instances are kept, reset to their template at the
    // end of the frame, and handed out again by later instantiations of the
    // same address instead of new copies; instances of templates inside a
    // released one are released with it. Turning it off destroys the kept ones.
    // The track keeps its segments, obstacles and pickups this way for a run.
    void KeepReleasedInstances(bool keep);
    bool keepingReleasedInstances() const { return m_KeepReleased; }
    // While keeping: makes copies of the template at `address` (loading it
    // now) until at least `count` wait to be handed out, so the first
    // instantiations of a run reuse too. Ignored when not keeping.
    void KeepCopies(const std::string& address, int count);
    // Released instances waiting to be reused, over all addresses (for tests).
    int keptInstanceCount() const;

    int defaultLatency = 1;
    std::map<std::string, int, std::less<>> latency;
    std::set<std::string, std::less<>> failing;

private:
    void BuildIndex();
    void IndexFile(const std::string& relative, const std::string& fullPath);
    // Parses the entry's node from its file; false with e.error set.
    bool ReadNode(Entry& e);
    void Complete(Op& op);
    // An instance made by the loader and the entry of its template.
    struct Instance {
        Ref<SceneObject> object;
        Entry* entry = nullptr;
    };
    void Keep(Instance instance);
    void DropKept();

    std::map<std::string, Entry, std::less<>> m_Index;
    std::vector<std::string> m_IndexErrors;
    // The last file a node was read from, kept for the next node of the same
    // file (a label's assets, a theme's segments).
    std::string m_NodeFile;
    std::vector<std::uint8_t> m_NodeBytes;
    std::vector<std::string> m_ContentErrors;
    std::vector<Op> m_Ops;
    std::vector<Op> m_Due, m_Later;  // OnStage's split of m_Ops, kept with their capacity
    std::vector<Instance> m_Instances;
    bool m_KeepReleased = false;
    std::vector<Instance> m_Retiring, m_RetiringNow;  // released this frame, reset at its end
    std::vector<Entry*> m_KeptEntries;                // entries with kept instances
    std::uint64_t m_OperationsQueued = 0;
};

}  // namespace platform
