#pragma once
// A UI scene for tests: a World with the input and UI systems, a phone-sized screen,
// and helpers that build canvases and elements and drive the pointer frame by frame.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace uitest {

using namespace engine;

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Input::Reset();
        Screen::SetSize(1080, 1920);
        Screen::SetDpi(96);
        TextMeasure::Set(nullptr);
        world.AddSystem(&input);
        world.AddSystem(&ui);
    }
    ~UiTest() override { Input::Reset(); }

    // A root canvas whose units are screen pixels.
    GameObject* PixelCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* canvas = CreateCanvas(name, sortingOrder);
        auto* scaler = canvas->GetComponent<CanvasScaler>();
        scaler->ScaleMode = UiScaleMode::ConstantPixelSize;
        scaler->ScaleFactor = 1;
        return canvas;
    }
    // An element whose bottom-left corner sits at `min` (pixels from the canvas's
    // bottom-left corner) with the given size; the pivot stays in the middle.
    static Image* Box(const std::string& name, GameObject* parent, Vector2 min, Vector2 size,
                      Color color = Color::White()) {
        Image* image = CreateImage(name, &parent->GetTransform(), UiSprite::Rect, color, size);
        RectTransform& rt = image->GetRectTransform();
        rt.SetPlacement({0, 0}, {0, 0}, min + size * 0.5f, size);
        return image;
    }
    // Positions relative to the parent's bottom-left corner, when the parent is not the canvas.
    static Image* Child(const std::string& name, Image* parent, Vector2 min, Vector2 size) {
        return Box(name, &parent->GetGameObject(), min, size);
    }

    void Frame() { world.StepFrame(1.0 / 60.0); }
    void Down(Vector2 p, int id = kMousePointerId) {
        Input::InjectPointerDown(id, p);
        Frame();
    }
    void MoveTo(Vector2 p, int id = kMousePointerId) {
        Input::InjectPointerMove(id, p);
        Frame();
    }
    void Up(Vector2 p, int id = kMousePointerId) {
        Input::InjectPointerUp(id, p);
        Frame();
    }
    void Tap(Vector2 p, int id = kMousePointerId) {
        Down(p, id);
        Up(p, id);
    }
    void Key(KeyCode key) {
        Input::InjectKeyDown(key);
        Frame();
        Input::InjectKeyUp(key);
        Frame();
    }
    GameObject* HitAt(Vector2 p) {
        ui.UpdateLayout();
        return ui.Raycast(p);
    }
    static std::string NameOf(GameObject* o) { return o ? o->Name() : std::string("(nothing)"); }

    InputSystem input;
    UiSystem ui;
    World world;
};

}  // namespace uitest
