/*
 * Recorded calls append to public lists or raise a counter, and nothing is cleared here, so
 * results add up over repeated paints until the test clears them or takes a fresh object. Each
 * list keeps the order of its own kind of call, but the order between kinds, such as a fill before
 * a text, is not kept. Outlines and clips leave no trace, so a text outside the clip is recorded
 * like a visible one.
 */
#pragma once
// A render context that draws nothing and records every call: which texts were drawn
// where and in which colour, which rectangles were filled. For checking what the dump
// view draws without reading pixels.
#include <string>
#include <vector>

#include "editor/core/drawing/IBinDumpRenderContext.h"

class RecordingRenderContext : public IBinDumpRenderContext
{
public:
    struct Text
    {
        std::wstring text;
        Gdiplus::RectF box;
        uint32_t argb;
    };
    struct Fill
    {
        Gdiplus::RectF rect;
        uint32_t argb;
    };

    int32_t IsDirect2D() const override { return 0; }
    float GetDpiX() override { return 96.0f; }
    float GetDpiY() override { return 96.0f; }
    // Colours are stored as packed ARGB numbers, so a test can compare them with a plain constant.
    void FillRect(const Gdiplus::RectF& rect, BinDumpColor_ST color) override { fills.push_back({rect, color.ToArgb()}); }
    void DrawRect(const Gdiplus::RectF&, BinDumpColor_ST, float) override {}
    void DrawLine(float, float, float, float, BinDumpColor_ST, float) override { ++lines; }
    void PushClip(const Gdiplus::RectF&) override {}
    void PopClip() override {}
    void DrawString(const wchar_t* text, int32_t length, const Gdiplus::RectF& layout, BinDumpColor_ST color,
                    const Gdiplus::Font*, const Gdiplus::StringFormat*) override
    {
        if (!text)
            return;
        // A negative length means the text runs to its terminating zero; otherwise exactly length
        // characters are taken, so L"abcd" with length 2 is recorded as L"ab".
        texts.push_back({length < 0 ? std::wstring(text) : std::wstring(text, static_cast<size_t>(length)), layout,
                         color.ToArgb()});
    }
    // Both outputs are written without a check, so the caller must pass valid pointers.
    void MeasureString(const wchar_t*, int32_t, const Gdiplus::Font*, const Gdiplus::StringFormat*, float* width,
                       float* height) override
    {
        *width = *height = 0.0f;
    }
    void DrawImage(Gdiplus::Image*, const Gdiplus::RectF&, float, float, float, float, float) override { ++images; }
    void DrawImageNearest(const BinDumpImage_ST&, const Gdiplus::RectF& source, const Gdiplus::RectF& destination,
                          float) override
    {
        chips.push_back({source, destination});
    }
    int32_t CopyRegion(float, float, const Gdiplus::RectF&) override { return 0; }

    // The texts drawn with exactly this content, in order.
    std::vector<Text> TextsOf(const std::wstring& content) const
    {
        // The result holds copies, which stay valid when later drawing makes texts grow.
        std::vector<Text> found;
        for (const Text& text : texts)
            if (text.text == content)
                found.push_back(text);
        return found;
    }

    struct Chip
    {
        Gdiplus::RectF source;
        Gdiplus::RectF destination;
    };
    std::vector<Text> texts;
    std::vector<Fill> fills;
    std::vector<Chip> chips;
    int lines = 0;
    int images = 0;
};
