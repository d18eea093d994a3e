/*
 * Plays one clip through an AudioSource on its own object when a button is clicked. Awake finds or
 * adds the source that PlayClick later uses; OnEnable then subscribes either to the UI service's
 * single event or to individual buttons, and OnDisable undoes both. m_Hooks pairs each button with
 * its listener id, which unsubscribing needs.
 */
#include "platform/audio/button_sound.h"

#include "platform/audio/audio_source.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"

namespace platform {

RUNNER_REGISTER_TYPE(ButtonSound)

void ButtonSound::DescribeFields(FieldList<ButtonSound>& f) {
    f.Add("clip", &ButtonSound::clip);
    f.Add("volume", &ButtonSound::volume).Range(0, 1);
    f.Add("includeChildren", &ButtonSound::includeChildren);
    f.Add("everyButton", &ButtonSound::everyButton);
}

void ButtonSound::Awake() {
    AudioSource* source = sceneObject().GetComponent<AudioSource>();
    if (!source) {
        source = sceneObject().AddComponent<AudioSource>();
        source->playOnAwake = false;
    }
    // Applied to a source already on the object as well as to an added one, whereas playOnAwake is
    // changed only on an added one.
    source->ignoreListenerPause = true;
    m_Source = source;
}

void ButtonSound::HookButton(Button& b) {
    // A button already hooked is left alone, so one reached both as the object's own and through
    // the search below it does not click twice.
    for (const Hook& h : m_Hooks)
        if (h.button.get() == &b) return;
    Ref<ButtonSound> self = this;
    int id = b.onClick.Subscribe([self] {
        if (ButtonSound* s = self.get()) s->PlayClick();
    });
    m_Hooks.push_back({Ref<Button>(&b), id});
}

void ButtonSound::OnEnable() {
    if (everyButton) {
        Ref<ButtonSound> self = this;
        m_Every = UiSystem::Get().buttonClicked.Listen([self] {
            if (ButtonSound* s = self.get()) s->PlayClick();
        });
        return;
    }
    if (Button* own = sceneObject().GetComponent<Button>()) HookButton(*own);
    if (!includeChildren) return;
    std::vector<Button*> buttons;
    // Inactive panels too: their buttons click once the panel is shown.
    sceneObject().GetComponentsInChildren(buttons, true);
    for (Button* b : buttons) {
        // The nearest ButtonSound above a button (or on it) is the one that clicks for it.
        const ButtonSound* nearest = nullptr;
        for (Transform* t = &b->sceneObject().transform(); t && !nearest; t = t->parent())
            nearest = t->sceneObject().GetComponent<ButtonSound>();
        if (nearest == this) HookButton(*b);
    }
}

void ButtonSound::OnDisable() {
    m_Every.Reset();
    for (Hook& h : m_Hooks)
        if (Button* b = h.button.get()) b->onClick.Unsubscribe(h.listener);
    m_Hooks.clear();
}

void ButtonSound::PlayClick() {
    AudioSource* source = m_Source.get();
    AudioClip* c = clip.get();
    if (!source || !c || !isActiveAndEnabled()) return;
    source->PlayOneShot(c, volume);
}

}  // namespace platform
