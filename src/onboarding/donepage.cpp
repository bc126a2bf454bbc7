/*
 * Builds the final onboarding page: a check symbol, title and text above a card with one row per
 * permission, each row a name and a status badge. The two badges are kept as members so setGranted
 * can later switch a row's badge between granted and not granted.
 */
#include "onboarding/donepage.h"

#include "look/velmorapalette.h"
#include "look/widgets/statusbadge.h"
#include "onboarding/onboardingcard.h"
#include "onboarding/onboardingstyle.h"
#include "onboarding/permissionpage.h"
#include "onboarding/symbolview.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Velmora {

namespace {

QString permissionName(AppPermission permission)
{
    // Anything other than accessibility is named Screen Recording.
    return permission == AppPermission::accessibility ? QStringLiteral("Accessibility")
                                                      : QStringLiteral("Screen Recording");
}

} // namespace

DonePage::DonePage(QWidget *parent)
    : QWidget(parent)
    , m_accessibility(new StatusBadge)
    , m_screenRecording(new StatusBadge)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), 64, OnboardingStyle::green()), 0,
        Qt::AlignHCenter);
    QLabel *title = OnboardingStyle::label(QStringLiteral("You\u2019re all set"), 26, QFont::DemiBold);
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title);
    QLabel *text = OnboardingStyle::label(
        QStringLiteral("Velmora is ready to go. You can change these permissions any time in Velmora Settings."), 14,
        QFont::Normal, OnboardingStyle::secondary());
    text->setAlignment(Qt::AlignHCenter);
    layout->addWidget(text);

    auto *card = new OnboardingCard(VelmoraPalette::card(), OnboardingStyle::primary(0.07), 0);
    for (AppPermission permission : AppPermissions::allCases()) {
        // A divider goes before every row but the first, so it only ever separates two rows.
        if (permission != AppPermissions::allCases().first()) {
            auto *divider = new QFrame;
            divider->setFixedHeight(1);
            // One pixel of white at alpha 25 of 255, inset 14 px to line up with the rows' side
            // margins.
            divider->setStyleSheet(QStringLiteral("background: rgba(255,255,255,25); margin: 0 14px;"));
            card->content()->addWidget(divider);
        }
        auto *row = new QHBoxLayout;
        row->setContentsMargins(14, 10, 14, 10);
        row->addWidget(OnboardingStyle::label(permissionName(permission), 13, QFont::Medium));
        row->addStretch(1);
        // The badge is parented to the card when its row layout is added there.
        row->addWidget(badge(permission));
        card->content()->addLayout(row);
        // Each badge starts in its not-granted look until setGranted reports otherwise.
        setGranted(permission, false);
    }
    // 8 points more above the card than between the other rows.
    layout->addSpacing(8);
    layout->addWidget(card);
}

StatusBadge *DonePage::badge(AppPermission permission) const
{
    // Any permission other than accessibility maps to the screen recording badge.
    return permission == AppPermission::accessibility ? m_accessibility : m_screenRecording;
}

void DonePage::setGranted(AppPermission permission, bool granted)
{
    // The badge's look for the granted state comes from showPermissionStatus.
    showPermissionStatus(*badge(permission), granted);
}

} // namespace Velmora
