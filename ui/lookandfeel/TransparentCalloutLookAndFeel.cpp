#include "TransparentCalloutLookAndFeel.h"

void TransparentCalloutLookAndFeel::drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&)
{
}

int TransparentCalloutLookAndFeel::getCallOutBoxBorderSize (const juce::CallOutBox&)
{
    return 0;
}

std::shared_ptr<TransparentCalloutLookAndFeel> getSharedTransparentCalloutLookAndFeel()
{
    struct Holder
    {
        juce::SpinLock lock;
        std::weak_ptr<TransparentCalloutLookAndFeel> instance;
    };
    static Holder holder;

    const juce::SpinLock::ScopedLockType guard (holder.lock);
    if (auto live = holder.instance.lock())
        return live;

    // Constructed here, on first use, never at module load: the framework's look-and-feel
    // base must not be built before the framework itself is ready.
    std::shared_ptr<TransparentCalloutLookAndFeel> created (new TransparentCalloutLookAndFeel());
    holder.instance = created;
    return created;
}
