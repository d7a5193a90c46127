/*
 * Checks the shared transparent callout look-and-feel. getSharedTransparentCalloutLookAndFeel must
 * hand every caller the same instance while any shared_ptr to it lives, including callers on
 * several threads, and must build a fresh one once the last holder lets go. Other tests render a
 * CallOutBox with and without it, using the framework's default bubble as the contrast, and check
 * which embedded typeface it returns for a given font name.
 */
#include "RenderProbe.h"
#include "ui/fonts/EmbeddedTypefaces.h"
#include "ui/lookandfeel/TransparentCalloutLookAndFeel.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
    using trimbel::test::isFullyTransparent;

    TEST (SharedCalloutLookAndFeel, OneInstanceWhileHeldAndANewOneAfterRelease)
    {
        auto first = getSharedTransparentCalloutLookAndFeel();
        auto second = getSharedTransparentCalloutLookAndFeel();
        ASSERT_NE (first, nullptr);
        EXPECT_EQ (first.get(), second.get());

        // A weak_ptr watches the instance without keeping it alive, so its expiry shows exactly
        // when the last shared_ptr holder has gone.
        std::weak_ptr<TransparentCalloutLookAndFeel> watch = first;
        first.reset();
        EXPECT_FALSE (watch.expired()); // still held by the second editor
        EXPECT_EQ (getSharedTransparentCalloutLookAndFeel().get(), second.get());

        second.reset();
        EXPECT_TRUE (watch.expired()); // deleted with its last holder

        // After expiry the getter has to build a new instance, and the next call must return that
        // same new instance while next still holds it.
        const auto next = getSharedTransparentCalloutLookAndFeel();
        ASSERT_NE (next, nullptr);
        EXPECT_EQ (getSharedTransparentCalloutLookAndFeel().get(), next.get());
    }

    TEST (SharedCalloutLookAndFeel, ConcurrentCallersShareOneInstance)
    {
        // Each thread writes only its own slot, so no lock is needed; the joins inside the inner
        // scope finish every write before the slots are compared.
        std::shared_ptr<TransparentCalloutLookAndFeel> seen[4];
        {
            std::vector<std::thread> threads;
            for (auto& slot : seen)
                threads.emplace_back ([&slot]
                    { slot = getSharedTransparentCalloutLookAndFeel(); });
            for (auto& t : threads)
                t.join();
        }
        for (const auto& s : seen)
            EXPECT_EQ (s.get(), seen[0].get());
    }

    struct EmptyContent : juce::Component
    {
        EmptyContent() { setSize (120, 60); }
    };

    juce::Image snapshotOfBox (juce::LookAndFeel* lnf)
    {
        juce::Component parent;
        parent.setSize (400, 300);
        EmptyContent content;
        // The 120 by 60 content inside a 400 by 300 parent, pointing at a small area, gives the
        // box room to place itself before the snapshot is taken.
        juce::CallOutBox box (content, { 150, 20, 20, 20 }, &parent);
        box.setLookAndFeel (lnf);
        // With the arrow removed, any opaque pixel in the snapshot can only come from the bubble,
        // the border or the content.
        box.setArrowSize (0.0f);
        const auto image = box.createComponentSnapshot (box.getLocalBounds(), false);
        // Detaches the look-and-feel before the box goes out of scope, so the box never refers to
        // it afterwards.
        box.setLookAndFeel (nullptr);
        return image;
    }

    TEST (SharedCalloutLookAndFeel, BoxDrawsNoBubbleAndNoBorder)
    {
        const auto lnf = getSharedTransparentCalloutLookAndFeel();
        juce::Component parent;
        EmptyContent content;
        juce::CallOutBox box (content, { 10, 10, 10, 10 }, &parent);
        EXPECT_EQ (lnf->getCallOutBoxBorderSize (box), 0);

        EXPECT_TRUE (isFullyTransparent (snapshotOfBox (lnf.get())));
        EXPECT_FALSE (isFullyTransparent (snapshotOfBox (nullptr))); // the framework's bubble, for contrast
    }

    TEST (SharedCalloutLookAndFeel, MapsFontsToTheEmbeddedTypefaces)
    {
        const auto lnf = getSharedTransparentCalloutLookAndFeel();
        // A name for the light face gets that face even when bold is asked for, and an unrelated
        // family name gets the medium face.
        EXPECT_EQ (lnf->getTypefaceForFont (juce::Font ("Montserrat Light", 14.0f, juce::Font::bold)).get(), getMontserratLightTypeface().get());
        EXPECT_EQ (lnf->getTypefaceForFont (juce::Font ("Arial", 14.0f, juce::Font::plain)).get(), getMontserratMediumTypeface().get());
    }
} // namespace
