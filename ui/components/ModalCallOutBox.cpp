/*
 * Launches a call-out box owned by its modal callback. The callback holds both the content and the
 * box, and the modal component manager deletes the callback when the modal state ends, destroying
 * box and content together.
 */
#include "ui/components/ModalCallOutBox.h"

namespace
{
    // Handed to the modal component manager, which deletes it when the box's modal state ends.
    class OwningCallback : public juce::ModalComponentManager::Callback
    {
    public:
        OwningCallback (std::unique_ptr<juce::Component> ownedContent, juce::Rectangle<int> area, juce::Component& parent)
            : content (std::move (ownedContent))
            , callout (*content, area, &parent)
        {
        }

        void modalStateFinished (int) override {}

        std::unique_ptr<juce::Component> content;
        juce::CallOutBox callout;
    };
} // namespace

namespace ModalCallOutBox
{
    juce::CallOutBox& launch (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area, juce::Component& parent)
    {
        // A null content is replaced by an empty component, so the box always has something to
        // show.
        if (content == nullptr)
            content = std::make_unique<juce::Component>();

        auto* owner = new OwningCallback (std::move (content), area, parent);
        auto& box = owner->callout;
        box.setVisible (true);
        // Ownership of owner passes to the modal component manager here.
        box.enterModalState (true, owner);
        return box;
    }
} // namespace ModalCallOutBox
