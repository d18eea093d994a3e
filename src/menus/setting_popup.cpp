/*
 * Keeps three volume levels in step between sliders, mixer and profile, flips three switches and
 * opens the deletion prompt. A slider's change runs through ChangeLevel, which converts the
 * position to decibels and writes mixer and profile; UpdateUI goes the other way, from mixer to
 * sliders. Open notes the profile's levels before it places the sliders, Close saves the current
 * ones, and a quit with the popup open restores the noted ones.
 */
#include "menus/setting_popup.h"

#include <algorithm>

#include "ads/consent.h"
#include "character/reduce_motion.h"
#include "menus/data_delete_confirmation.h"
#include "menus/vibration.h"
#include "platform/audio/audio_mixer.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"

namespace game {

using namespace platform;

// -20 dB gives -20 / 80 + 1 = 0.75. The clamp keeps a mixer level outside the range on the slider:
// +8 dB would be 1.1 and becomes 1.
float SettingPopup::PositionOfLevel(float dB) { return std::clamp(dB / -k_MinVolume + 1.0f, 0.0f, 1.0f); }

// The inverse within the range, 0.75 giving 0.25 x -80 = -20 dB. There is no clamp, so the
// position must already lie in 0..1.
float SettingPopup::LevelOfPosition(float position) { return (1.0f - position) * k_MinVolume; }

void SettingPopup::Awake() {
    // The listeners hold a Ref rather than `this`, so a slider that outlives the popup calls
    // nothing.
    Ref<SettingPopup> self(this);
    auto wire = [&self](const Ref<Slider>& slider, void (SettingPopup::*change)(float)) {
        if (Slider* s = slider.get())
            s->onValueChanged.Subscribe([self, change](float value) {
                if (SettingPopup* popup = self.get()) (popup->*change)(value);
            });
    };
    wire(masterSlider, &SettingPopup::MasterVolumeChangeValue);
    wire(musicSlider, &SettingPopup::MusicVolumeChangeValue);
    wire(masterSFXSlider, &SettingPopup::MasterSFXVolumeChangeValue);
}

void SettingPopup::Open() {
    // Must come before UpdateUI: placing the sliders writes the mixer's levels into the profile,
    // and the notes would then hold those instead of what the profile had.
    if (const PlayerData* data = PlayerData::instance()) {
        m_OpenedMaster = data->masterVolume();
        m_OpenedMusic = data->musicVolume();
        m_OpenedSFX = data->masterSFXVolume();
    }
    sceneObject().SetActive(true);
    UpdateUI();
}

void SettingPopup::OnApplicationQuit() {
    // Only an open popup hears of the quit (a hidden one is inactive): its changes were never confirmed.
    PlayerData* data = PlayerData::instance();
    if (!data) return;
    // Put back before the save, so the levels tried out in the open popup are not what gets
    // written.
    data->SetVolumes(m_OpenedMaster, m_OpenedMusic, m_OpenedSFX);
    data->SaveAt(SaveMoment::Quit);
}

void SettingPopup::Close() {
    // No levels to pass here: ChangeLevel has already put the sliders' changes into the profile.
    if (PlayerData* data = PlayerData::instance()) data->SaveAt(SaveMoment::SettingsClosed);
    sceneObject().SetActive(false);
}

void SettingPopup::ToggleAdvertising() {
    Consent::SetGiven(!Consent::IsGiven());
    UpdateUI();
}

void SettingPopup::ToggleReduceMotion() {
    ReduceMotion::Set(!ReduceMotion::IsOn());
    UpdateUI();
}

void SettingPopup::UpdateUI() {
    if (Text* label = advertisingLabel.get()) label->text = Consent::IsGiven() ? k_AdvertisingOn : k_AdvertisingOff;
    if (Text* label = reduceMotionLabel.get()) label->text = ReduceMotion::IsOn() ? k_ReduceMotionOn : k_ReduceMotionOff;
    // Without a mixer the three fields keep their last values, 0 dB at first, and the sliders are
    // placed at those.
    if (AudioMixer* m = mixer.get()) {
        m->GetFloat(k_MasterVolumeFloatName, m_MasterVolume);
        m->GetFloat(k_MusicVolumeFloatName, m_MusicVolume);
        m->GetFloat(k_MasterSFXVolumeFloatName, m_MasterSFXVolume);
    }
    // Placing a slider calls its change operation, which stores the same level again.
    if (Slider* s = masterSlider.get()) s->SetValue(PositionOfLevel(m_MasterVolume));
    if (Slider* s = musicSlider.get()) s->SetValue(PositionOfLevel(m_MusicVolume));
    if (Slider* s = masterSFXSlider.get()) s->SetValue(PositionOfLevel(m_MasterSFXVolume));
    if (Text* t = vibrationLabel.get()) t->text = Vibration::enabled() ? "Vibration: on" : "Vibration: off";
}

void SettingPopup::ToggleVibration() {
    Vibration::SetEnabled(!Vibration::enabled());
    UpdateUI();
}

void SettingPopup::DeleteData() {
    if (DataDeleteConfirmation* confirmation = confirmationPopup.get()) confirmation->Open();
}

void SettingPopup::ChangeLevel(const char* parameter, float position, float& field, int level) {
    field = LevelOfPosition(position);
    if (AudioMixer* m = mixer.get()) m->SetFloat(parameter, field);
    if (PlayerData* data = PlayerData::instance()) {
        // The other two levels stay as the profile holds them.
        float levels[3] = {data->masterVolume(), data->musicVolume(), data->masterSFXVolume()};
        // `level` follows the order of the array and of SetVolumes: the music slider at 0.5 passes
        // 1 and -40 dB, so levels[1] alone changes.
        levels[level] = field;
        data->SetVolumes(levels[0], levels[1], levels[2]);
    }
}

void SettingPopup::MasterVolumeChangeValue(float value) {
    ChangeLevel(k_MasterVolumeFloatName, value, m_MasterVolume, 0);
}

void SettingPopup::MusicVolumeChangeValue(float value) { ChangeLevel(k_MusicVolumeFloatName, value, m_MusicVolume, 1); }

void SettingPopup::MasterSFXVolumeChangeValue(float value) {
    ChangeLevel(k_MasterSFXVolumeFloatName, value, m_MasterSFXVolume, 2);
}

void SettingPopup::DescribeFields(FieldList<SettingPopup>& f) {
    f.Inherit<Behaviour>();
    f.Add("mixer", &SettingPopup::mixer);
    f.Add("masterSlider", &SettingPopup::masterSlider);
    f.Add("musicSlider", &SettingPopup::musicSlider);
    f.Add("masterSFXSlider", &SettingPopup::masterSFXSlider);
    f.Add("confirmationPopup", &SettingPopup::confirmationPopup);
    f.Add("advertisingLabel", &SettingPopup::advertisingLabel);
    f.Add("vibrationLabel", &SettingPopup::vibrationLabel);
    f.Add("reduceMotionLabel", &SettingPopup::reduceMotionLabel);
    f.Operation("Open", &SettingPopup::Open);
    f.Operation("Close", &SettingPopup::Close);
    f.Operation("DeleteData", &SettingPopup::DeleteData);
    f.Operation("ToggleAdvertising", &SettingPopup::ToggleAdvertising);
    f.Operation("ToggleVibration", &SettingPopup::ToggleVibration);
    f.Operation("ToggleReduceMotion", &SettingPopup::ToggleReduceMotion);
}

RUNNER_REGISTER_TYPE(SettingPopup)

}  // namespace game
