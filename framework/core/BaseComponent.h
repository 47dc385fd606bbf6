#pragma once

#include "engine/scene/Behaviour.h"
#include "framework/core/FrameworkComponents.h"

namespace framework {

// The framework's base manager: application-wide switches read at start-up.
class BaseComponent : public engine::Behaviour {
public:
    BaseComponent();

    int ExecutionOrder() const override;

    // Assets load straight from the content folder instead of through prepared resources. Starts
    // as the engine's development mode (engine::Application::isEditor()).
    bool EditorResourceMode() const { return editorResourceMode; }
    void SetEditorResourceMode(bool value) { editorResourceMode = value; }

    // Frames per second the application asks the platform for.
    int FrameRate() const { return frameRate; }
    void SetFrameRate(int value) { frameRate = value; }

private:
    bool editorResourceMode;
    int frameRate = 60;
    FrameworkComponentRegistration registration;
};

}  // namespace framework
