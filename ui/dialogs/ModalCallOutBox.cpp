#include "ui/dialogs/ModalCallOutBox.h"

namespace
{
    /** Owns the content and the box; the modal component manager deletes it when the box's
        modal state has finished. */
    class CallOutBoxOwner : public juce::ModalComponentManager::Callback
    {
    public:
        CallOutBoxOwner (std::unique_ptr<juce::Component> contentToOwn, juce::Rectangle<int> area, juce::Component& parent)
            : content (std::move (contentToOwn))
            , box (*content, area, &parent)
        {
            box.setVisible (true);
            box.enterModalState (true, this);
        }

        void modalStateFinished (int) override {}

        std::unique_ptr<juce::Component> content;
        juce::CallOutBox box;

    private:
        JUCE_DECLARE_NON_COPYABLE (CallOutBoxOwner)
    };
} // namespace

juce::CallOutBox& launchModalCallOutBox (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area,
    juce::Component& parent)
{
    jassert (content != nullptr);
    return (new CallOutBoxOwner (std::move (content), area, parent))->box;
}
