/*
 * Runs IsOpenableLinkTarget over a table of link targets. An http, https or mailto scheme in
 * either letter case passes only with something after it; a bare scheme, a space in the host, a
 * plain path or another scheme is refused.
 */
#include "app/viewers/pdf/LeafviewLinks.h"

#include <gtest/gtest.h>

TEST(LeafviewLinks, OnlyWebAndMailTargetsOpen)
{
    struct Case {
        const char* Target;
        bool Opens;
    };
    const Case cases[] = {
        { "http://example.org/x", true },
        { "https://example.org/?q=1", true },
        { "HTTPS://EXAMPLE.ORG", true },
        { "mailto:someone@example.org", true },
        { "mailto:", false },
        { "https://", false },
        { "file:///etc/passwd", false },
        { "/bin/sh", false },
        { "javascript:alert(1)", false },
        { "ftp://example.org", false },
        { "smb://host/share", false },
        { "http://exa mple.org", false },
        { "", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOpenableLinkTarget(QString::fromUtf8(c.Target)), c.Opens) << c.Target;
}
