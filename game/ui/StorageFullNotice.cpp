/*
 * Compares the banner with the store's pending state every frame and shows or hides it to match;
 * with no current store it is hidden.
 */
#include "game/ui/StorageFullNotice.h"

#include "engine/store/KeyValueStore.h"

ENGINE_COMPONENT(StorageFullNotice);

void StorageFullNotice::Describe(engine::TypeInfo<StorageFullNotice>& t) {
    t.Field("_banner", &StorageFullNotice::_banner);
}

void StorageFullNotice::Update() {
    engine::SceneObject* banner = _banner.get();
    if (!banner) return;
    const engine::KeyValueStore* store = engine::KeyValueStore::Current();
    const bool pending = store && store->HasPending();
    // SetActive is called only when the state differs, not on every frame.
    if (banner->activeSelf() != pending) banner->SetActive(pending);
}
