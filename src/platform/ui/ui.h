// The user interface: retained widgets as components and the service that
// lays them out, routes touches to them and lists what to draw.
//
//     SceneObject* root = CreateObject("Menu");
//     root->AddComponent<Canvas>();                  // covers the screen
//     SceneObject* b = CreateObject("Play", &root->transform());
//     b->AddComponent<RectTransform>()->SetAnchored({0.5f, 0.5f}, {300, 120});
//     b->AddComponent<Image>()->sprite = Assets::Get<Sprite>("ui/button");
//     b->AddComponent<Button>()->onClick.Subscribe([] { ... });
//
// Each frame the service (UiSystem) runs twice:
//   FrameStage::Input      layout pass against the current screen size, then
//                          this frame's touches (after the input service has
//                          set their phases) and typing for the focused field;
//   FrameStage::LateUpdate inertia of scrolling lists, layout pass, then the
//                          draw list that the renderer reads in FrameStage::Render.
// All listeners run on the main thread inside these stages.
//
// Each widget has the header named after it (button.h holds Button,
// rect_transform.h RectTransform, ...); the bases are graphic.h (drawn
// widgets) and selectable.h (widgets that react to touches, with the rules by
// which touches reach them). ui_system.h holds the service, render/sprite.h
// the pictures.
#pragma once

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/key_shortcut.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/menu_navigation.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_switch.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_pop.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/vertical_layout_group.h"
#include "platform/ui/wide_placement.h"
