/*
 * Gives a graphic its RectTransform, found or added on first use and then cached, and builds
 * sized, coloured image objects.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::GetRectTransform() {
    if (!_rectTransform) _rectTransform = &EnsureRectTransform(GetGameObject());
    return *_rectTransform;
}

void Graphic::Awake() { GetRectTransform(); }

Image* CreateImage(std::string name, Transform* parent, UiSprite sprite, const Color& color, Vector2 size) {
    GameObject* object = CreateUiObject(std::move(name), parent);
    // CreateUiObject has already added the RectTransform, so this lookup finds one.
    object->GetComponent<RectTransform>()->SetSizeDelta(size);
    Image* image = object->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    return image;
}

}  // namespace engine
