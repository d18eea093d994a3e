/*
 * Indexes the content files by address, builds each asset on first use, and runs the queue of
 * asynchronous loads and instantiations behind the Assets facade. Facade calls turn into Op
 * records that Enqueue gives a due frame; OnStage completes those that are due, going through
 * Load, which parses a node and builds its template or data asset. Released template instances
 * wait in m_Retiring until the Destruction stage, then are kept on their entry for later
 * instantiations to revive. The index, the queue and the kept copies all live in the one
 * AssetLoader that the engine holds.
 */
#include "platform/assets/asset_loader.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/assets/asset_file_scanner.h"
#include "platform/assets/content_reader.h"
#include "platform/core/block_pool.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/io/files.h"
#include "platform/runtime/routine_scheduler.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_graph.h"

namespace platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Valid only after ReadNode has succeeded and before Load resets e.json; the pointer is not
// checked.
const json& NodeOf(const AssetLoader::Entry& e) { return *static_cast<const json*>(e.json.get()); }
}  // namespace

namespace {
std::vector<Assets::BuiltinSource>& BuiltinSources() {
    // A function-local static is made on the first call, so sources can be added during static
    // initialisation in whatever order the files are initialised.
    static std::vector<Assets::BuiltinSource> sources;
    return sources;
}
}  // namespace

// The constructor runs the sources, so one added later is not picked up by a loader that already
// exists. The result lets the call stand as the initialiser of a static variable.
bool Assets::AddBuiltinSource(BuiltinSource source) {
    BuiltinSources().push_back(source);
    return true;
}

AssetLoader::AssetLoader() {
    BuildIndex();
    // Built-ins come after the index is made, and RegisterBuiltin overwrites, so a built-in takes
    // the place of a content asset with the same address.
    for (Assets::BuiltinSource source : BuiltinSources()) {
        std::vector<std::pair<std::string, std::unique_ptr<Asset>>> made;
        source(made);
        for (auto& [address, asset] : made) RegisterBuiltin(std::move(address), std::move(asset));
    }
}

AssetLoader::~AssetLoader() = default;

AssetLoader& AssetLoader::Get() { return Engine::Get().System<AssetLoader>(); }

// Operations still queued are dropped without being completed, so their callbacks do not run.
void AssetLoader::OnShutdown() { m_Ops.clear(); }

void AssetLoader::BuildIndex() {
    const std::string root = Engine::Get().config().assetsDir;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        m_IndexErrors.push_back("[assets] No content folder at " + root);
        Log::Error(m_IndexErrors.back());
        return;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        files.push_back(it->path());
    }
    // Directory order depends on the platform. Sorting makes the index the same everywhere and
    // decides which file keeps an address used twice: the first by path.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        // generic_string gives forward slashes on every platform, which the "scenes/" test relies
        // on. Scenes have no address; ValidateAll reads them instead.
        std::string rel = fs::relative(p, root, ec).generic_string();
        if (rel.rfind("scenes/", 0) == 0) continue;
        IndexFile(rel, p.string());
    }
}

// Adds the assets of one file to the index. A misshapen file still contributes the assets before
// the bad one, and its error is reported after them.
void AssetLoader::IndexFile(const std::string& relative, const std::string& fullPath) {
    auto fail = [&](const std::string& what) {
        m_IndexErrors.push_back("[assets] " + relative + ": " + what);
        m_ContentErrors.push_back(m_IndexErrors.back());
        Log::Error(m_IndexErrors.back());
    };
    std::vector<std::uint8_t> bytes;
    std::string unread;
    if (!Files::ReadAllBytes(fullPath, bytes, k_MaxFileBytes, &unread)) return fail(unread);
    // Only the addresses, labels and where each node lies: the nodes are
    // parsed when their asset is first loaded.
    AssetFileScanner scanner;
    std::vector<AssetFileScanner::Item> items;
    std::string error;
    const bool whole = scanner.Scan(bytes, items, error);
    if (!whole && error == AssetFileScanner::k_NotJson) return fail(error);
    for (AssetFileScanner::Item& item : items) {
        Entry e;
        e.address = std::move(item.address);
        e.file = relative;
        e.isTemplate = item.isTemplate;
        e.labels = std::move(item.labels);
        e.nodeBegin = item.nodeBegin;
        e.nodeEnd = item.nodeEnd;
        // The first user of an address keeps it. The later one is reported and skipped, and the
        // rest of the file is still indexed.
        if (m_Index.count(e.address)) {
            fail("address \"" + e.address + "\" is already used by " + m_Index[e.address].file);
            continue;
        }
        // Copied first because the entry that holds the address is moved from in the same call.
        std::string address = e.address;
        m_Index.emplace(address, std::move(e));
    }
    if (!whole) fail(error);
}

// Parses the entry's node from its byte range. The bytes of the last file read stay in
// m_NodeBytes, so loading several assets of one file in a row reads the file once.
bool AssetLoader::ReadNode(Entry& e) {
    if (e.json) return true;
    if (m_NodeFile != e.file) {
        // The name is cleared before the read and set only after it succeeds, so a failed read
        // cannot leave m_NodeFile naming bytes that are not there.
        m_NodeFile.clear();
        m_NodeBytes.clear();
        std::string unread;
        const std::string full = Engine::Get().config().assetsDir + "/" + e.file;
        if (!Files::ReadAllBytes(full, m_NodeBytes, k_MaxFileBytes, &unread)) {
            e.error = "[assets] " + e.file + ": " + unread;
            return false;
        }
        m_NodeFile = e.file;
    }
    // The range was taken when the index was made. If nodeEnd is 500 and the file now has 400
    // bytes, the parse would run past the buffer.
    if (e.nodeEnd > m_NodeBytes.size() || e.nodeBegin >= e.nodeEnd) {
        e.error = "[assets] " + e.file + ": changed since it was indexed";
        return false;
    }
    json node = json::parse(m_NodeBytes.begin() + static_cast<std::ptrdiff_t>(e.nodeBegin),
                            m_NodeBytes.begin() + static_cast<std::ptrdiff_t>(e.nodeEnd), nullptr, false);
    // This is where faults inside a node show up, such as {"a": 1], which the scanner's bracket
    // count lets through.
    if (node.is_discarded()) {
        e.error = "[assets] " + e.file + ": not valid JSON";
        return false;
    }
    e.json = std::make_shared<json>(std::move(node));
    return true;
}

const AssetLoader::Entry* AssetLoader::Find(const std::string& address) const {
    auto it = m_Index.find(address);
    return it == m_Index.end() ? nullptr : &it->second;
}

// Returns copies of the addresses, so a caller can load assets while it walks the list.
std::vector<std::string> AssetLoader::AllAddresses() const {
    std::vector<std::string> out;
    for (auto& [address, e] : m_Index) out.push_back(address);
    return out;
}

std::vector<std::string> AssetLoader::AddressesWithLabel(const std::string& label) const {
    std::vector<const Entry*> found;
    for (auto& [address, e] : m_Index)
        if (std::find(e.labels.begin(), e.labels.end(), label) != e.labels.end()) found.push_back(&e);
    // Ordered by file, then address, so label loads run in a fixed order: "z" from a.json comes
    // before "b" from b.json.
    std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) {
        return a->file != b->file ? a->file < b->file : a->address < b->address;
    });
    std::vector<std::string> out;
    for (const Entry* e : found) out.push_back(e->address);
    return out;
}

// Returns the built entry, or null when the address is unknown or its load failed. The work is
// done within the call, with no latency applied. The loaded, failed and loading flags make a
// repeated call cheap and stop a load that comes back to itself.
AssetLoader::Entry* AssetLoader::Load(const std::string& address) {
    auto it = m_Index.find(address);
    if (it == m_Index.end()) {
        Log::Error("[assets] Unknown address \"" + address + "\".");
        return nullptr;
    }
    Entry& e = it->second;
    if (e.loaded) return &e;
    // The error was logged and recorded on the first failure and remains in e.error, so it is not
    // reported again.
    if (e.failed) return nullptr;
    // Still set only when Load is entered again for this address while its own reader runs, as
    // when A needs B and B needs A. Without this test the calls would recurse without end.
    if (e.loading) {
        e.error = "[assets] " + e.file + ": \"" + address + "\" refers to itself through its references";
        m_ContentErrors.push_back(e.error);
        Log::Error(e.error);
        return nullptr;
    }
    if (!ReadNode(e)) {
        e.failed = true;
        m_ContentErrors.push_back(e.error);
        Log::Error(e.error);
        return nullptr;
    }
    e.loading = true;
    ContentReader reader(e.file);
    if (e.isTemplate) {
        auto root = reader.ReadTemplate(NodeOf(e), e.address);
        if (root) {
            // The raw pointer is taken before ownership moves to the template store; the entry
            // does not own its template. A data asset, in contrast, is owned by e.asset.
            e.templateRoot = root.get();
            SceneGraph::Get().TemplateStore().Adopt(std::move(root));
        }
    } else {
        e.asset = reader.ReadAsset(NodeOf(e), e.address);
    }
    e.loading = false;
    if (!reader.ok()) {
        e.failed = true;
        e.error = "[assets] " + reader.error();
        m_ContentErrors.push_back(e.error);
        Log::Error(e.error);
        return nullptr;
    }
    e.loaded = true;
    // The parsed tree is no longer needed once the object is built, and the loaded flag keeps
    // later calls from parsing it again.
    e.json.reset();
    return &e;
}

// Marks the entry as loaded from the start, so Load returns it at once and never looks for a file
// named "<built-in>". No labels are set, so label lookups do not find it.
void AssetLoader::RegisterBuiltin(std::string address, std::unique_ptr<Asset> asset) {
    Entry e;
    e.address = address;
    e.file = "<built-in>";
    e.loaded = true;
    asset->m_Address = address;
    e.asset = std::move(asset);
    m_Index[address] = std::move(e);
}

// For an indexed address the operation points at the index's own key string, which saves a copy
// but needs that key to stay in m_Index while the operation is queued. Other text, such as a
// label, is copied into ownKey.
void AssetLoader::SetKey(Op& op, std::string_view key) const {
    if (auto it = m_Index.find(key); it != m_Index.end()) {
        op.indexedKey = &it->first;
        op.ownKey.clear();
    } else {
        op.indexedKey = nullptr;
        op.ownKey.assign(key);
    }
}

void AssetLoader::Enqueue(Op op) {
    ++m_OperationsQueued;
    int frames = defaultLatency;
    if (auto it = latency.find(op.key()); it != latency.end()) frames = it->second;
    // At least one frame ahead, so an operation does not complete in the frame that asked for it:
    // at frame 10 a latency of 3 gives 13, and 0 gives 11.
    op.dueFrame = Engine::Get().frameCount() + std::max(1, frames);
    m_Ops.push_back(std::move(op));
}

// Finishes the whole queue at once, ignoring due frames, and refuses once the frame count has left
// 0. It returns when a round of completions and resumed routines queues nothing more.
bool AssetLoader::CompleteBeforeFirstFrame() {
    Engine& engine = Engine::Get();
    if (engine.frameCount() != 0) return false;
    // Completions may queue more operations; those are finished too, each
    // after the one that asked for it, as later frames would have.
    while (!m_Ops.empty()) {
        m_Due.clear();
        // The queue is swapped out first because completions may push to m_Ops, which would
        // invalidate a walk over it.
        m_Due.swap(m_Ops);
        for (Op& op : m_Due) Complete(op);
        m_Due.clear();
        // Routines waiting on these operations go on now and may queue the next round, so this has
        // to run before the loop tests m_Ops again.
        engine.routines().ResumeAsyncWaits();
    }
    return true;
}

void AssetLoader::OnStage(FrameStage stage) {
    if (stage == FrameStage::Destruction && !m_Retiring.empty()) {
        // Reset at the end of the frame, as destruction would happen: until
        // then the released instance is still there for whoever holds it.
        m_RetiringNow.swap(m_Retiring);
        for (Instance& i : m_RetiringNow) Keep(std::move(i));
        m_RetiringNow.clear();
        return;
    }
    if (stage != FrameStage::AssetCompletions || m_Ops.empty()) return;
    std::int64_t now = Engine::Get().frameCount();
    // Operations started by completion callbacks are due in a later frame.
    // The split goes into kept buffers, so a frame of loads allocates no list.
    m_Due.clear();
    m_Later.clear();
    for (Op& op : m_Ops) (op.dueFrame <= now ? m_Due : m_Later).push_back(std::move(op));
    // Operations not yet due become the queue again, in their old order, before any completion
    // runs; new ones are added behind them.
    m_Ops.swap(m_Later);
    m_Later.clear();
    // Completions may queue more operations (into m_Ops), never split again here.
    for (Op& op : m_Due) Complete(op);
    m_Due.clear();
}

// Carries out one operation and finishes its state with success or an error. Each path ends in
// finish, so whoever waits on the state is told either way.
void AssetLoader::Complete(Op& op) {
    AsyncOpState& st = *op.state;
    auto finish = [&](bool ok, const std::string& error) { st.Finish(ok, error); };
    // Tested before Load, so an address made to fail is not loaded by this operation.
    if (failing.count(op.key())) return finish(false, "[assets] \"" + op.key() + "\" was made to fail");
    switch (op.kind) {
        case Op::Kind::Instantiate: {
            Entry* e = Load(op.key());
            if (!e || !e->templateRoot) return finish(false, "[assets] No template at \"" + op.key() + "\"");
            // hasParent tells an operation that never had a parent from one whose parent was
            // destroyed while it waited; the empty reference looks the same in both cases.
            if (op.hasParent && !op.parent) return finish(false, "[assets] The parent of \"" + op.key() + "\" is gone");
            SceneObject* obj = nullptr;
            // Takes the most recently kept copy first and drops references that have gone empty. A
            // new instance is made only when no live copy is left.
            while (!obj && !e->kept.empty()) {
                SceneObject* kept = e->kept.back().get();
                e->kept.pop_back();
                if (!kept) continue;  // went with its scene
                SceneGraph::Get().Revive(*kept, *e->templateRoot, op.parent.get(), op.position, op.rotation);
                obj = kept;
            }
            if (!obj) obj = Instantiate(*e->templateRoot, op.position, op.rotation, op.parent.get());
            // Recorded with its entry so that Release can recognise the object and return it to
            // the right template's kept copies.
            m_Instances.push_back({Ref<SceneObject>(obj), e});
            // Set before finish, so the result is already there when the state reports success.
            op.instanceState->result = Ref<SceneObject>(obj);
            return finish(true, {});
        }
        case Op::Kind::LoadOne: {
            Entry* e = Load(op.key());
            if (!e) return finish(false, "[assets] Unable to load \"" + op.key() + "\"");
            // An entry has either a template or a data asset, so asking for the wrong kind gives
            // null here and fails below.
            Object* o = op.wantTemplate ? static_cast<Object*>(e->templateRoot) : static_cast<Object*>(e->asset.get());
            if (!o || !op.onLoaded(*o))
                return finish(false, "[assets] \"" + op.key() + "\" is not of the requested kind");
            return finish(true, {});
        }
        case Op::Kind::LoadLabel: {
            std::string errors;
            // One failed address does not stop the others; messages are joined and the operation
            // fails at the end. A label that matches nothing succeeds without a callback.
            for (const std::string& address : AddressesWithLabel(op.key())) {
                if (failing.count(address)) {
                    errors += "[assets] \"" + address + "\" was made to fail. ";
                    continue;
                }
                Entry* e = Load(address);
                if (!e) {
                    errors += "[assets] Unable to load \"" + address + "\". ";
                    continue;
                }
                Object* o = op.wantTemplate ? static_cast<Object*>(e->templateRoot) : static_cast<Object*>(e->asset.get());
                // Assets of the other kind under the same label are passed over, and the
                // callback's result is not used, unlike in LoadOne.
                if (o) op.onLoaded(*o);
            }
            return finish(errors.empty(), errors);
        }
    }
}

// Returns false for null and for objects that are not recorded as instances, which lets
// ReleaseOrDestroy fall back to Destroy. A second release of the same object also gives false,
// since its record has gone.
bool AssetLoader::Release(SceneObject* instance) {
    if (!instance) return false;
    for (auto it = m_Instances.begin(); it != m_Instances.end();) {
        if (!it->object) {
            // Records whose object was destroyed elsewhere are cleared out on the way to the
            // match.
            it = m_Instances.erase(it);
            continue;
        }
        if (it->object.get() == instance) {
            // Moved out before the erase, which invalidates the iterator.
            Instance released = std::move(*it);
            m_Instances.erase(it);
            if (m_KeepReleased && released.entry && released.entry->templateRoot && !instance->isDestroying())
                m_Retiring.push_back(std::move(released));
            else
                Destroy(instance);
            return true;
        }
        ++it;
    }
    return false;
}

// Resets a released instance and stores it on its entry for reuse, or destroys it when keeping is
// off or Retire refuses.
void AssetLoader::Keep(Instance instance) {
    SceneObject* obj = instance.object.get();
    // The object may have been destroyed between its release and this stage.
    if (!obj || obj->isDestroying()) return;
    // Instances inside it are released with it, each to its own template's
    // kept copies, before it is reset (they are not part of its template).
    for (std::size_t i = 0; i < m_Instances.size();) {
        SceneObject* inner = m_Instances[i].object.get();
        if (inner && inner != obj && inner->transform().IsChildOf(obj->transform())) {
            // Taken off the list before the recursive call, because that call walks and edits
            // m_Instances itself. If A holds B and B holds C, all three end up with their own
            // entries.
            Instance nested = std::move(m_Instances[i]);
            m_Instances.erase(m_Instances.begin() + static_cast<std::ptrdiff_t>(i));
            Keep(std::move(nested));
            i = 0;  // the list changed under the walk
            continue;
        }
        ++i;
    }
    Entry* e = instance.entry;
    if (!m_KeepReleased || !SceneGraph::Get().Retire(*obj, *e->templateRoot)) {
        Destroy(obj);
        return;
    }
    // A non-empty kept list means the entry is listed already. An empty one may have been used up
    // earlier and still be listed, so the search keeps it from being added twice.
    if (e->kept.empty() && std::find(m_KeptEntries.begin(), m_KeptEntries.end(), e) == m_KeptEntries.end())
        m_KeptEntries.push_back(e);
    e->kept.emplace_back(obj);
}

// Tops up the live copies to `count`, loading the template now if needed. With a count of 5 and
// three references of which one is empty, two are waiting and three copies are made.
void AssetLoader::KeepCopies(const std::string& address, int count) {
    if (!m_KeepReleased) return;
    Entry* e = Load(address);
    if (!e || !e->templateRoot) return;
    int waiting = 0;
    for (const auto& r : e->kept) waiting += r ? 1 : 0;
    // Listed before the copies are made, since DropKept and keptInstanceCount reach kept copies
    // only through m_KeptEntries.
    if (waiting < count && std::find(m_KeptEntries.begin(), m_KeptEntries.end(), e) == m_KeptEntries.end())
        m_KeptEntries.push_back(e);
    for (; waiting < count; ++waiting) {
        SceneObject* copy = SceneGraph::Get().CloneInactive(*e->templateRoot);
        if (!copy) break;
        e->kept.emplace_back(copy);
    }
}

void AssetLoader::KeepReleasedInstances(bool keep) {
    if (keep == m_KeepReleased) return;
    m_KeepReleased = keep;
    if (!keep) DropKept();
}

// Destroys the stored copies and the instances still waiting to be stored. The templates stay
// loaded, so instantiation goes on with new objects.
void AssetLoader::DropKept() {
    for (Instance& i : m_Retiring)
        if (SceneObject* obj = i.object.get()) Destroy(obj);
    m_Retiring.clear();
    for (Entry* e : m_KeptEntries) {
        for (auto& r : e->kept)
            if (SceneObject* obj = r.get()) Destroy(obj);
        e->kept.clear();
    }
    m_KeptEntries.clear();
}

int AssetLoader::keptInstanceCount() const {
    int n = 0;
    // Counts live references only; those whose object has been destroyed stay in the list until an
    // instantiation discards them.
    for (const Entry* e : m_KeptEntries)
        for (const auto& r : e->kept) n += r ? 1 : 0;
    return n;
}

// ------------------------------------------------------------ Assets facade

bool Assets::Exists(std::string_view address) { return AssetLoader::Get().Exists(std::string(address)); }

std::vector<std::string> Assets::AddressesWithLabel(std::string_view label) {
    return AssetLoader::Get().AddressesWithLabel(std::string(label));
}

void Assets::RegisterBuiltin(std::string address, std::unique_ptr<Asset> asset) {
    AssetLoader::Get().RegisterBuiltin(std::move(address), std::move(asset));
}

// Loads within the call, so neither latency nor FailAddress affects it. Null means that the load
// failed or that the address holds a data asset.
const SceneObject* Assets::GetTemplate(std::string_view address) {
    auto* e = AssetLoader::Get().Load(std::string(address));
    if (!e) return nullptr;
    if (!e->templateRoot) {
        Log::Error("[assets] \"" + std::string(address) + "\" is not a template.");
        return nullptr;
    }
    return e->templateRoot;
}

Asset* Assets::GetAsset(std::string_view address) {
    auto* e = AssetLoader::Get().Load(std::string(address));
    if (!e) return nullptr;
    if (!e->asset) {
        Log::Error("[assets] \"" + std::string(address) + "\" is a template, not a data asset.");
        return nullptr;
    }
    return e->asset.get();
}

// Loads every indexed asset and reads the scene files, gathering errors instead of stopping at the
// first. Assets that pass stay loaded afterwards.
std::vector<std::string> Assets::ValidateAll() {
    AssetLoader& loader = AssetLoader::Get();
    std::vector<std::string> errors = loader.indexErrors();
    LogCapture quiet;  // the errors are returned, not printed
    for (const std::string& address : loader.AllAddresses()) {
        AssetLoader::Entry* e = loader.Load(address);
        // The entry exists because the address came from the index, and it holds its message even
        // when the load failed before this call.
        if (!e) errors.push_back(loader.Find(address)->error);
    }
    const std::string scenesDir = Engine::Get().config().assetsDir + "/scenes";
    std::error_code ec;
    if (fs::is_directory(scenesDir, ec)) {
        for (auto& f : fs::directory_iterator(scenesDir, ec)) {
            if (f.path().extension() != ".json") continue;
            std::string rel = "scenes/" + f.path().filename().string();
            std::vector<std::uint8_t> bytes;
            std::string unread;
            if (!Files::ReadAllBytes(f.path().string(), bytes, AssetLoader::k_MaxFileBytes, &unread)) {
                errors.push_back("[assets] " + rel + ": " + unread);
                continue;
            }
            json file = json::parse(bytes.begin(), bytes.end(), nullptr, false);
            if (file.is_discarded()) {
                errors.push_back("[assets] " + rel + ": not valid JSON");
                continue;
            }
            ContentReader reader(rel);
            // The scene is built only to find errors; its roots are dropped at the end of each
            // round.
            auto roots = reader.ReadScene(file);
            if (!reader.ok()) errors.push_back("[assets] " + reader.error());
        }
    }
    return errors;
}

AsyncOp<Ref<SceneObject>> Assets::InstantiateAsync(std::string_view address, Vec3 position, Quat rotation,
                                                   Transform* parent) {
    // States from the block pool: the track asks for a few with every segment.
    auto state = std::allocate_shared<AsyncOpStateOf<Ref<SceneObject>>>(
        BlockPool::Allocator<AsyncOpStateOf<Ref<SceneObject>>>{});
    AssetLoader::Op op;
    op.kind = AssetLoader::Op::Kind::Instantiate;
    AssetLoader::Get().SetKey(op, address);
    op.position = position;
    op.rotation = rotation;
    op.hasParent = parent != nullptr;
    op.parent = Ref<Transform>(parent);
    op.state = state;
    // Both members share one state: `state` is used to finish it, and `instanceState` gives
    // Complete the typed access it needs to store the result.
    op.instanceState = state;
    AssetLoader::Get().Enqueue(std::move(op));
    return AsyncOp<Ref<SceneObject>>(state);
}

AsyncOp<Ref<SceneObject>> Assets::InstantiateAsync(const AssetReference& ref, Vec3 position, Quat rotation,
                                                   Transform* parent) {
    return InstantiateAsync(std::string_view(ref.address), position, rotation, parent);
}

namespace {
// Queues a load of one address or of a whole label; the state completes later.
std::shared_ptr<AsyncOpState> EnqueueLoad(AssetLoader::Op::Kind kind, const std::string& key, bool wantTemplate,
                                          std::function<bool(Object&)> onLoaded) {
    auto state = std::allocate_shared<AsyncOpState>(BlockPool::Allocator<AsyncOpState>{});
    AssetLoader::Op op;
    op.kind = kind;
    AssetLoader::Get().SetKey(op, key);
    op.wantTemplate = wantTemplate;
    op.onLoaded = std::move(onLoaded);
    op.state = state;
    AssetLoader::Get().Enqueue(std::move(op));
    return state;
}
}  // namespace

std::shared_ptr<AsyncOpState> Assets::LoadOne(const std::string& address, bool wantTemplate, AnyLoaded onLoaded) {
    return EnqueueLoad(AssetLoader::Op::Kind::LoadOne, address, wantTemplate, std::move(onLoaded));
}

std::shared_ptr<AsyncOpState> Assets::LoadLabel(const std::string& label, bool wantTemplate, AnyLoaded onEach) {
    return EnqueueLoad(AssetLoader::Op::Kind::LoadLabel, label, wantTemplate, std::move(onEach));
}

bool Assets::ReleaseInstance(SceneObject* instance) { return AssetLoader::Get().Release(instance); }

void Assets::KeepReleasedInstances(bool keep) { AssetLoader::Get().KeepReleasedInstances(keep); }

void Assets::KeepCopies(std::string_view address, int count) {
    AssetLoader::Get().KeepCopies(std::string(address), count);
}

// For callers that do not know whether an object came from InstantiateAsync; null is ignored.
void Assets::ReleaseOrDestroy(SceneObject* object) {
    if (object && !ReleaseInstance(object)) Destroy(object);
}

void Assets::SetDefaultLatency(int frames) { AssetLoader::Get().defaultLatency = std::max(1, frames); }
// The text is matched against the operation's key when it is queued, so a label works as well, and
// operations already waiting keep their due frame.
void Assets::SetLatency(std::string_view address, int frames) {
    AssetLoader::Get().latency[std::string(address)] = std::max(1, frames);
}
// Looked up at completion, so operations already queued for this address fail too.
void Assets::FailAddress(std::string_view address) { AssetLoader::Get().failing.insert(std::string(address)); }
void Assets::ClearFailures() { AssetLoader::Get().failing.clear(); }
int Assets::PendingCount() { return AssetLoader::Get().PendingCount(); }

}  // namespace platform
