/*
 * Checks the level bars, star displays, gauge and busy indicators through the geometry, colours
 * and texts they report, with no comparison of rendered pictures. Most tests are tables: a slot
 * ending in _data fills the rows, and the slot of the same name runs once per row, reading its
 * columns with QFETCH. Expected sizes depend on the resize() that comes before them. Calls to
 * grab() force a paint, so the drawing code runs as well, though its picture is not examined.
 */
#include "foundation/constants.h"
#include "widgets/crawler.h"
#include "widgets/materialprogress.h"
#include "widgets/progressbar.h"
#include "widgets/rotatingarc.h"
#include "widgets/shootingstars.h"
#include "widgets/speedometerview.h"
#include "widgets/spinner.h"
#include "widgets/starsearnedview.h"
#include "widgets/starview.h"
#include "widgets/staticprogressbar.h"

#include <QLabel>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace velmora;
using namespace velmora::widgets;

namespace {
constexpr double inf = std::numeric_limits<double>::infinity();
// Goes into the tables beside the infinities, because NaN fails every ordered comparison and can
// slip through a clamp written with < and >.
const double notANumber = std::numeric_limits<double>::quiet_NaN();

using IndicatorFactory = std::function<IndeterminateAnimation*()>;
}  // namespace
// Lets Qt store the factory in a test table column. The macro has to stand at global scope, so the
// unnamed namespace closes before it.
Q_DECLARE_METATYPE(IndicatorFactory)

class IndicatorsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each limit belongs to the upper colour: 66 is high and 65.9 medium, 33 is medium and 32.9
    // low. The strength scale is stricter, as 99 is still medium there and 100 is high.
    void levelBarColoursByLevel_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("strength");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("66 high") << 66.0 << false << highValueBarColor();
        QTest::newRow("65.9 medium") << 65.9 << false << mediumValueBarColor();
        QTest::newRow("33 medium") << 33.0 << false << mediumValueBarColor();
        QTest::newRow("32.9 low") << 32.9 << false << lowValueBarColor();
        QTest::newRow("strength 100 high") << 100.0 << true << highValueBarColor();
        QTest::newRow("strength 99 medium") << 99.0 << true << mediumValueBarColor();
        QTest::newRow("strength 49 low") << 49.0 << true << lowValueBarColor();
    }
    void levelBarColoursByLevel()
    {
        QFETCH(double, value);
        QFETCH(bool, strength);
        QFETCH(QColor, colour);
        StaticProgressBar bar;
        strength ? bar.setStrengthProgress(value) : bar.setProgress(value);
        QCOMPARE(bar.foregroundLayerFillColor(), colour);
    }

    // The bar is 200 wide, so 50 gives 100. Values outside 0 to 100 stop at the nearer end,
    // infinities included, and NaN gives an empty bar.
    void levelBarGeometryAtTheEdges_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("width");
        QTest::newRow("half") << 50.0 << 100.0;
        QTest::newRow("full") << 100.0 << 200.0;
        QTest::newRow("negative") << -5.0 << 0.0;
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("nan") << notANumber << 0.0;
        QTest::newRow("above full") << 150.0 << 200.0;
        QTest::newRow("infinite") << inf << 200.0;
        QTest::newRow("minus infinite") << -inf << 0.0;
    }
    void levelBarGeometryAtTheEdges()
    {
        QFETCH(double, value);
        QFETCH(double, width);
        StaticProgressBar bar;
        bar.resize(200, 10);
        // The track is 4.5 high and centred in the height of 10: (10 - 4.5) / 2 = 2.75. The value
        // bar below takes the full height instead.
        QCOMPARE(bar.trackRect(), QRectF(0.0, 2.75, 199.0, 4.5));
        bar.setProgress(value);
        QCOMPARE(bar.barRect(), QRectF(0.0, 0.0, width, 10.0));
        bar.grab();  // draws without trouble
    }

    void aFreshLevelBarShowsTwoPercentInLow()
    {
        StaticProgressBar bar;
        bar.resize(200, 10);
        // No value has been set: 4 of 200 is the two percent.
        QCOMPARE(bar.barRect().width(), 4.0);
        QCOMPARE(bar.foregroundLayerFillColor(), lowValueBarColor());
    }

    // A star costs 200 points and part of one does not count: 1999 / 200 gives 9, 2199 gives 10.
    // The number earned has no upper limit, but at most ten are drawn, so 5000 points earn 25 and
    // draw 10. Negative points count as none.
    void starsEarnedFollowThePoints_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("stars");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<QString>("message");
        QTest::newRow("0") << 0 << 0 << 0 << "Get 200 points in a week to get your first star!";
        QTest::newRow("199") << 199 << 0 << 0 << "Get 200 points in a week to get your first star!";
        QTest::newRow("200") << 200 << 1 << 1 << "Congrats on your 1st star!";
        QTest::newRow("1999") << 1999 << 9 << 9 << "Superhero!";
        QTest::newRow("2199") << 2199 << 10 << 10 << "Godlike!";
        QTest::newRow("2200") << 2200 << 11 << 10 << "Unhuman!";
        QTest::newRow("5000") << 5000 << 25 << 10 << "Unhuman!";
        QTest::newRow("negative") << -400 << 0 << 0 << "Get 200 points in a week to get your first star!";
    }
    void starsEarnedFollowThePoints()
    {
        QFETCH(int, points);
        QFETCH(int, stars);
        QFETCH(int, drawn);
        QFETCH(QString, message);
        StarsEarnedView view;
        view.resize(300, 80);
        view.updateStars(points);
        QCOMPARE(view.earnedStars(), stars);
        QCOMPARE(view.starsMessageInfoField()->text(), message);
        const auto rects = view.starRects();
        QCOMPARE(rects.size(), drawn);
        // An empty list has no last element. Ten stars of 30 fill the width of 300 and stand on
        // the bottom edge, at 80 - 30 = 50; with nine drawn, the last begins at 8 * 30 = 240.
        if (!rects.isEmpty())
            QCOMPARE(rects.last(), QRectF((drawn - 1) * 30.0, 50.0, 30.0, 30.0));
    }

    // Rows fill from the first, five at a time. What exceeds twenty goes into the label, so 23
    // gives four full rows and "+3". The text for no stars belongs to exactly 0: a negative count
    // draws nothing and leaves that text hidden too.
    void lifetimeStarsFillFourRowsOfFive_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<bool>("noStarsText");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << 0 << QList<int>{0, 0, 0, 0} << true << QString();
        QTest::newRow("five") << 5 << QList<int>{5, 0, 0, 0} << false << QString();
        QTest::newRow("twenty") << 20 << QList<int>{5, 5, 5, 5} << false << QString();
        QTest::newRow("twenty-three") << 23 << QList<int>{5, 5, 5, 5} << false << QStringLiteral("+3");
        QTest::newRow("negative") << -3 << QList<int>{0, 0, 0, 0} << false << QString();
    }
    void lifetimeStarsFillFourRowsOfFive()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, rows);
        QFETCH(bool, noStarsText);
        QFETCH(QString, label);
        StarView view;
        view.showStars(17);  // an earlier call leaves nothing behind
        view.showStars(count);
        QCOMPARE(view.starsPerRow(), rows);
        // isHidden() reads the child's own state. isVisible() would be false in every row, because
        // the view itself is never shown.
        QCOMPARE(!view.noStarsTextField()->isHidden(), noStarsText);
        QCOMPARE(!view.starLabel()->isHidden(), !label.isEmpty());
        if (!label.isEmpty())
            QCOMPARE(view.starLabel()->text(), label);
    }

    void theNeedleTurnsToTheGivenAngleAndIgnoresNonsense()
    {
        SpeedoMeterView gauge;
        gauge.rotateNeedle(135.0);
        QCOMPARE(gauge.needleAngle(), 135.0);
        // Neither value is an angle to turn to, so the needle has to keep its last one.
        gauge.rotateNeedle(notANumber);
        gauge.rotateNeedle(inf);
        QCOMPARE(gauge.needleAngle(), 135.0);
    }

    // The step between bars is a whole number of degrees, and bars are laid until the circle is
    // full. Ten bars step by 36 and end at 9 * 36 = 324. Seven step by 360 / 7 = 51, which leaves
    // room for an eighth bar at 7 * 51 = 357, so the number of bars can exceed the count. The
    // clamp to 1 to 360 keeps the step from dividing by zero or becoming zero.
    void spinnerBarsFollowTheCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("bars");
        QTest::addColumn<double>("lastAngle");
        QTest::newRow("default") << 10 << 10 << 324.0;
        QTest::newRow("seven") << 7 << 8 << 357.0;
        QTest::newRow("one") << 1 << 1 << 0.0;
        QTest::newRow("360") << 360 << 360 << 359.0;
        QTest::newRow("zero clamps to one") << 0 << 1 << 0.0;
        QTest::newRow("negative clamps to one") << -4 << 1 << 0.0;
        QTest::newRow("above 360 clamps to 360") << 100000 << 360 << 359.0;
    }
    void spinnerBarsFollowTheCount()
    {
        QFETCH(int, count);
        QFETCH(int, bars);
        QFETCH(double, lastAngle);
        Spinner spinner;
        spinner.resize(100, 100);
        spinner.setStarCount(count);
        QCOMPARE(spinner.barAngles().size(), bars);
        // One key frame for each bar, so the count has to change both lists together.
        QCOMPARE(spinner.keyFrameValues().size(), bars);
        QCOMPARE(spinner.barAngles().last(), lastAngle);
        QCOMPARE(spinner.barOpacities().first(), 1.0);
        spinner.grab();
    }

    void spinnerDefaultsFadeAndTurnTogether()
    {
        Spinner spinner;
        // Opacity falls with the angle: the second bar has 1 - 36 / 360 = 0.9, the last 1 - 324 /
        // 360 = 0.1. The expected values are formed in float because double(0.9f) differs from 0.9
        // by more than QCOMPARE tolerates.
        QCOMPARE(spinner.barOpacities().at(1), double(0.9f));
        QCOMPARE(spinner.barOpacities().last(), double(36.0f / 360.0f));
        spinner.setClockwise(true);
        // Bars and key frames change sign together; if only one did, the fade would run against
        // the turn.
        QCOMPARE(spinner.barAngles().at(1), -36.0);
        QVERIFY(spinner.keyFrameValues().at(1) < 0.0);
    }

    void spinnerKeepsAUsableDuration()
    {
        Spinner spinner;
        for (double bad : {0.0, -1.0, notANumber, inf})
            spinner.setDuration(bad);
        // Zero, negative, NaN and infinite durations all leave the starting value of one second.
        QCOMPARE(spinner.duration(), 1.0);
        spinner.setDuration(0.5);
        QCOMPARE(spinner.duration(), 0.5);
    }

    // Each row holds a function rather than a widget, so every run gets a fresh indicator. It
    // comes without a parent, and the test that calls it has to take ownership.
    void busyIndicatorsShowAndHideWithTheirFlag_data()
    {
        QTest::addColumn<IndicatorFactory>("make");
        QTest::newRow("spinner") << IndicatorFactory([] { return new Spinner; });
        QTest::newRow("shooting stars") << IndicatorFactory([] { return new ShootingStars; });
        QTest::newRow("rotating arc") << IndicatorFactory([] { return new RotatingArc; });
        QTest::newRow("crawler") << IndicatorFactory([] { return new Crawler; });
        QTest::newRow("material") << IndicatorFactory([] { return new MaterialProgress; });
        QTest::newRow("rainbow") << IndicatorFactory([] { return new Rainbow; });
    }
    void busyIndicatorsShowAndHideWithTheirFlag()
    {
        QFETCH(IndicatorFactory, make);
        QWidget screen;  // a view inside a window, as the screens place them
        IndeterminateAnimation* indicator = make();
        // The screen now owns the indicator and deletes it. The parent also matters for the check
        // below: a widget without one is a window and counts as hidden until it is shown.
        indicator->setParent(&screen);
        indicator->resize(80, 80);
        QVERIFY(!indicator->isHidden());
        indicator->setAnimate(false);  // the value it has: nothing happens
        QVERIFY(!indicator->isHidden());
        indicator->setAnimate(true);
        // Repeating the value must not disturb the running animation.
        indicator->setAnimate(true);
        QVERIFY(indicator->animate());
        indicator->grab();
        indicator->setAnimate(false);
        QVERIFY(indicator->isHidden());

        // With this flag set, stopping leaves the indicator in view. The last stop hid it, so the
        // next start also has to show it again.
        indicator->setDisplayAfterAnimationEnds(true);
        indicator->setAnimate(true);
        indicator->setAnimate(false);
        QVERIFY(!indicator->isHidden());
    }

    void busyIndicatorsDrawInTinyViews_data() { busyIndicatorsShowAndHideWithTheirFlag_data(); }
    void busyIndicatorsDrawInTinyViews()
    {
        QFETCH(IndicatorFactory, make);
        // No parent here, so the pointer deletes the indicator.
        std::unique_ptr<IndeterminateAnimation> indicator(make());
        // Passing means that painting gets through an empty area, a single pixel and a view whose
        // margins or dots may use up all the room.
        for (QSize size : {QSize(0, 0), QSize(1, 1), QSize(30, 30)}) {
            indicator->resize(size);
            indicator->setAnimate(true);
            indicator->grab();
            indicator->setAnimate(false);
        }
    }

    void crawlerDotsShrinkButNeverBelowNothing()
    {
        Crawler crawler;
        crawler.resize(100, 100);
        // The sizes fit a fifth of the side, less a fixed 2 for each further dot: 100 / 5 = 20 for
        // the first, 20 - 4 * 2 = 12 for the fifth. At a side of 30 the first would be 6, so dot 3
        // comes to 0 and dot 4 to -2, which is held at 0.
        QCOMPARE(crawler.dotSize(0), 20.0);
        QCOMPARE(crawler.dotSize(4), 12.0);
        QCOMPARE(crawler.dotCentre(3), QPointF(50.0, 15.0));  // still: at the top
        crawler.resize(30, 30);
        QCOMPARE(crawler.dotSize(3), 0.0);
        QCOMPARE(crawler.dotSize(4), 0.0);
    }

    // The length is a percentage of the circle: 35 gives 35 * 3.6 = 126 degrees. Lengths outside 0
    // to 100 are clamped, so the arc never overlaps itself or runs backwards.
    void rotatingArcLengthStaysWithinTheCircle_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<double>("span");
        QTest::newRow("default") << 35 << 126.0;
        QTest::newRow("full") << 100 << 360.0;
        QTest::newRow("none") << 0 << 0.0;
        QTest::newRow("too long") << 150 << 360.0;
        QTest::newRow("negative") << -10 << 0.0;
    }
    void rotatingArcLengthStaysWithinTheCircle()
    {
        QFETCH(int, length);
        QFETCH(double, span);
        RotatingArc arc;
        arc.setArcLength(length);
        QCOMPARE(arc.arcSpan(), span);
    }

    void materialLineWidthIsATenthOfTheRadiusUnlessSet()
    {
        MaterialProgress ring;
        ring.resize(100, 100);
        QCOMPARE(ring.ringRadius(), 37.5);
        QCOMPARE(ring.effectiveLineWidth(), 3.75);
        ring.setLineWidth(4.0);
        QCOMPARE(ring.effectiveLineWidth(), 4.0);
        // -1 is not a width but the request for the derived one, here 37.5 / 10 = 3.75. NaN leaves
        // the derived width in force, while any other negative, such as -7 below, is taken as a
        // width and held at 0.
        ring.setLineWidth(-1.0);
        QCOMPARE(ring.effectiveLineWidth(), 3.75);
        ring.setLineWidth(notANumber);
        QCOMPARE(ring.effectiveLineWidth(), 3.75);
        ring.setLineWidth(-7.0);
        QCOMPARE(ring.effectiveLineWidth(), 0.0);
    }

    void stoppingTheMaterialRingDoesNotStartAnotherCycle()
    {
        MaterialProgress ring;
        ring.resize(80, 80);
        ring.setAnimate(true);
        ring.setAnimate(false);
        // The stop follows the start with no event loop in between, so the resting values have to
        // be in place as soon as setAnimate(false) returns.
        QCOMPARE(ring.strokeStart(), 0.0);
        QCOMPARE(ring.strokeEnd(), 0.8);  // the still 80 % ring
        QCOMPARE(ring.currentRotation(), 0.0);
    }

    void rainbowPalettes()
    {
        QCOMPARE(Rainbow::lightColors().size(), 16);
        QCOMPARE(Rainbow::darkColors().size(), 17);
        QVERIFY(Rainbow::darkColors().contains(QColor(Qt::black)));
        QVERIFY(!Rainbow::lightColors().contains(QColor(Qt::black)));
        Rainbow rainbow;
        // The background is fully transparent by default.
        QCOMPARE(rainbow.background().alpha(), 0);
        QCOMPARE(rainbow.strokeColor(), rainbow.foreground());  // the first cycle
        rainbow.setAnimate(true);
        rainbow.setAnimate(false);  // the cut-short cycle picks the next colour
        // Tests membership only, since which colour comes next is not fixed here.
        QVERIFY(Rainbow::darkColors().contains(rainbow.strokeColor()));
    }

    // Progress is a fraction, and the bar has a margin of 3 on each side: 200 - 6 = 194 wide, so
    // 0.5 gives 97. The drawn width is clamped, with NaN drawn as empty.
    void progressBarIsFullUntilTheFirstValueThenClamped_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("width");
        QTest::newRow("half") << 0.5 << 97.0;
        QTest::newRow("empty") << 0.0 << 0.0;
        QTest::newRow("full") << 1.0 << 194.0;
        QTest::newRow("above full") << 1.2 << 194.0;
        QTest::newRow("negative") << -0.2 << 0.0;
        QTest::newRow("nan") << notANumber << 0.0;
        QTest::newRow("infinite") << inf << 194.0;
    }
    void progressBarIsFullUntilTheFirstValueThenClamped()
    {
        QFETCH(double, progress);
        QFETCH(double, width);
        ProgressBar bar;
        bar.resize(200, 20);
        QCOMPARE(bar.progressRect(), QRectF(3.0, 3.0, 194.0, 14.0));
        // Without animation the bar stands at its final width right after setProgress(), where the
        // next check reads it.
        bar.setAnimated(false);
        bar.setProgress(progress);
        QCOMPARE(bar.progressRect().width(), width);
        // Only the drawing is clamped: 1.2 fills the bar but reads back as 1.2. What is read back
        // after NaN is left open.
        if (!std::isnan(progress))
            QCOMPARE(bar.progress(), progress);  // kept as written
        bar.grab();
    }

    // The ring is clamped to 0 to 1, but the text is not: 1.2 reads 120% on a full ring.
    // Percentages are cut, not rounded, and 0.29 * 100 is slightly below 29 in binary floating
    // point, hence 28%. Infinite and huge values fit no int, so their text falls back to 100% or
    // 0%.
    void circularProgressShowsTruncatedPercent_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("strokeEnd");
        QTest::newRow("half") << 0.5 << "50%" << 0.5;
        QTest::newRow("truncated") << 0.456 << "45%" << 0.456;
        QTest::newRow("just below 29") << 0.29 << "28%" << 0.29;
        QTest::newRow("above full") << 1.2 << "120%" << 1.0;
        QTest::newRow("negative") << -0.2 << "-20%" << 0.0;
        QTest::newRow("nan") << notANumber << "0%" << 0.0;
        QTest::newRow("infinite") << inf << "100%" << 1.0;
        QTest::newRow("huge") << 1e300 << "100%" << 1.0;
        QTest::newRow("minus huge") << -1e300 << "0%" << 0.0;
    }
    void circularProgressShowsTruncatedPercent()
    {
        QFETCH(double, progress);
        QFETCH(QString, text);
        QFETCH(double, strokeEnd);
        CircularProgressView ring;
        ring.resize(100, 100);
        QCOMPARE(ring.percentText(), QStringLiteral("0%"));
        ring.setAnimated(false);
        ring.setProgress(progress);
        QCOMPARE(ring.percentText(), text);
        QCOMPARE(ring.strokeEnd(), strokeEnd);
        ring.grab();
    }

    void circularStrokeWidthIsATwentiethOfTheWidthUnlessSet()
    {
        CircularProgressView ring;
        ring.resize(200, 200);
        // 200 / 20 = 10. Unlike the line width of the material ring, no negative value is seen
        // here to restore the derived width: -3 gives 0.
        QCOMPARE(ring.effectiveStrokeWidth(), 10.0);
        ring.setStrokeWidth(8.0);
        QCOMPARE(ring.effectiveStrokeWidth(), 8.0);
        ring.setStrokeWidth(-3.0);
        QCOMPARE(ring.effectiveStrokeWidth(), 0.0);
        ring.setShowPercent(false);
        // Set while the text is off, so turning it on has to show the current value rather than
        // the one from before.
        ring.setProgress(0.3);
        ring.setShowPercent(true);
        QCOMPARE(ring.percentText(), QStringLiteral("30%"));
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(IndicatorsTest)
#include "indicators_test.moc"
