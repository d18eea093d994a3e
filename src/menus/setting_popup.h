// SettingPopup: the settings popup of the loadout: three volume sliders on
// the audio mixer's exposed levels (master, music, sound effects), the
// switch of the advertising consent, the Vibration switch, and the button
// that asks to delete the saved progress.
//
// Rules for users:
// - A slider at position p (0..1) is a level of (1 - p) x -80 dB: 1 is 0 dB,
//   0.5 is -40 dB, 0 is -80 dB (silence). Moving a slider changes the mixer
//   at once and the profile's field in memory; Close saves the profile, so a
//   level changed and left without closing the popup is not kept: quitting
//   with the popup open puts the levels it opened with back into the profile
//   and saves that, whatever else the game saves as it quits.
// - The sliders call the *ChangeValue operations (wired when the popup wakes).
// - The advertising switch changes the consent at once (stored with the
//   preferences, like the consent screen's answer), not at Close.
#pragma once

#include "platform/scene/scene.h"

namespace platform {
class AudioMixer;
class Slider;
class Text;
}  // namespace platform

namespace game {

class DataDeleteConfirmation;
class PlayerData;

class SettingPopup : public platform::Behaviour {
public:
    static constexpr float k_MinVolume = -80.0f;  // decibels at slider position 0
    static constexpr const char* k_MasterVolumeFloatName = "MasterVolume";
    static constexpr const char* k_MusicVolumeFloatName = "MusicVolume";
    static constexpr const char* k_MasterSFXVolumeFloatName = "MasterSFXVolume";

    platform::Ref<platform::AudioMixer> mixer;
    platform::Ref<platform::Slider> masterSlider;
    platform::Ref<platform::Slider> musicSlider;
    platform::Ref<platform::Slider> masterSFXSlider;
    platform::Ref<DataDeleteConfirmation> confirmationPopup;
    platform::Ref<platform::Text> advertisingLabel;  // the switch's label, saying what it is now

    static constexpr const char* k_AdvertisingOn = "Advertisements: on";
    static constexpr const char* k_AdvertisingOff = "Advertisements: off";
    platform::Ref<platform::Text> vibrationLabel;  // the Vibration switch's label
    platform::Ref<platform::Text> reduceMotionLabel;  // the motion switch's label, saying what it is now
    static constexpr const char* k_ReduceMotionOn = "Reduce motion: on";
    static constexpr const char* k_ReduceMotionOff = "Reduce motion: off";

    // Shows the popup and places the sliders at the mixer's levels.
    void Open();
    // Saves the profile, then hides the popup.
    void Close();
    // Reads the three mixer levels and places the sliders at them.
    void UpdateUI();
    // The Vibration switch: turns vibration off or on (saved in the
    // preferences at once) and shows the new state.
    void ToggleVibration();
    // Asks for the confirmation of a data deletion.
    void DeleteData();
    // The advertising switch: gives the consent when it is not given, takes
    // it back when it is, and relabels the switch.
    void ToggleAdvertising();
    // The motion switch: turns ReduceMotion (no shake, no widening at top speed) on or off.
    void ToggleReduceMotion();
    // The sliders' change operations: position `value` (0..1) to decibels,
    // into the mixer and the profile (not saved).
    void MasterVolumeChangeValue(float value);
    void MusicVolumeChangeValue(float value);
    void MasterSFXVolumeChangeValue(float value);

    // Slider position of a level in decibels, and the level of a position.
    static float PositionOfLevel(float dB);
    static float LevelOfPosition(float position);

    void Awake() override;
    void OnApplicationQuit() override;

    static void DescribeFields(platform::FieldList<SettingPopup>& f);

private:
    // Stores the level of `position` in `field`, the mixer's `parameter` and the
    // profile's volume number `level` (0 master, 1 music, 2 sound effects).
    void ChangeLevel(const char* parameter, float position, float& field, int level);
    float m_MasterVolume = 0, m_MusicVolume = 0, m_MasterSFXVolume = 0;  // decibels
    // The profile's levels when the popup opened (decibels), kept by a quit without Close.
    float m_OpenedMaster = 0, m_OpenedMusic = 0, m_OpenedSFX = 0;
};

}  // namespace game
