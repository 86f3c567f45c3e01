#pragma once
// A structured value that announces changes to any of its properties. Models are held
// by std::shared_ptr (their event makes them non-copyable) and stored as JSON through
// nlohmann-json: a model type supplies to_json/from_json and a default constructor.

#include <memory>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"

namespace chef {

class IObservableModel {
public:
    virtual ~IObservableModel() = default;
    // Raised by the model when any of its properties changes.
    engine::Event<> PropertyChanged;
};

// The model behind a collection element, or null when the element is not a model.
template <class T>
IObservableModel* ModelOf(const T& element) {
    if constexpr (requires { element.get(); }) {
        using Pointee = std::remove_cvref_t<decltype(*element.get())>;
        if constexpr (std::is_base_of_v<IObservableModel, Pointee>) return element.get();
    }
    return nullptr;
}

}  // namespace chef

// Shared models are written as the model's JSON (null for none) and read into a new model.
template <class M>
    requires std::is_base_of_v<chef::IObservableModel, M>
struct nlohmann::adl_serializer<std::shared_ptr<M>> {
    static void to_json(nlohmann::json& j, const std::shared_ptr<M>& model) {
        if (model)
            j = *model;
        else
            j = nullptr;
    }
    static void from_json(const nlohmann::json& j, std::shared_ptr<M>& model) {
        if (j.is_null()) {
            model.reset();
            return;
        }
        model = std::make_shared<M>();
        j.get_to(*model);
    }
};
