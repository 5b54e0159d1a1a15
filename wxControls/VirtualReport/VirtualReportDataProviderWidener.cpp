#include "wxControls/VirtualReport/VirtualReportDataProviderWidener.h"

#include "platform/CodePageConverter.h"

#include <cstring>

namespace Lumora {
namespace Pellis {

namespace {

constexpr int kProviderCodePage = 1252;

}  // namespace

void CVirtualReportDataProviderWidener::BeginUpdate(bool propagate)
{
    if (provider) provider->BeginUpdate(propagate);
}

void CVirtualReportDataProviderWidener::EndUpdate(bool propagate)
{
    if (provider) provider->EndUpdate(propagate);
}

void CVirtualReportDataProviderWidener::Update(bool propagate)
{
    if (provider) provider->Update(propagate);
}

void CVirtualReportDataProviderWidener::OnBeginUpdate()
{
    if (provider) provider->OnBeginUpdate();
}

void CVirtualReportDataProviderWidener::OnEndUpdate()
{
    if (provider) provider->OnEndUpdate();
}

void CVirtualReportDataProviderWidener::OnUpdate()
{
    if (provider) provider->OnUpdate();
}

void CVirtualReportDataProviderWidener::OnViewableDestroyed(IViewable* viewable)
{
    if (provider) provider->OnViewableDestroyed(viewable);
}

void CVirtualReportDataProviderWidener::SetViewer(IViewer* viewer)
{
    if (provider) provider->SetViewer(viewer);
}

int CVirtualReportDataProviderWidener::GetFieldCount()
{
    return provider ? provider->GetFieldCount() : 0;
}

const char* CVirtualReportDataProviderWidener::GetFieldTitle(int) { return nullptr; }

int CVirtualReportDataProviderWidener::GetRowCount()
{
    return provider ? provider->GetRowCount() : 0;
}

int CVirtualReportDataProviderWidener::GetRowIndex(IVirtualRow* row)
{
    return provider ? provider->GetRowIndex(row) : -1;
}

bool CVirtualReportDataProviderWidener::GetRowColours(IVirtualRow* row, int reserved,
                                                      int* fontStyle, unsigned long* textColour)
{
    return provider ? provider->GetRowColours(row, reserved, fontStyle, textColour) : false;
}

const char* CVirtualReportDataProviderWidener::GetCellText(IVirtualRow*, int) { return nullptr; }

void CVirtualReportDataProviderWidener::SortByField(int position, bool ascending)
{
    if (provider) provider->SortByField(position, ascending);
}

const wchar_t* CVirtualReportDataProviderWidener::GetFieldTitleW(int position)
{
    if (!provider) return nullptr;
    return Widen(provider->GetFieldTitle(position));
}

const wchar_t* CVirtualReportDataProviderWidener::GetCellTextW(IVirtualRow* row, int position)
{
    if (!provider) return nullptr;
    return Widen(provider->GetCellText(row, position));
}

const wchar_t* CVirtualReportDataProviderWidener::Widen(const char* narrow)
{
    text.clear();
    if (narrow) {
        const size_t length = std::strlen(narrow);
        // Code page 1252 has a table, so the conversion cannot refuse; an
        // undefined byte becomes U+FFFD.
        (void)CCodePageConverter::GetInstance().CodePageToWide(
            reinterpret_cast<const uint8_t*>(narrow), static_cast<uint32_t>(length),
            kProviderCodePage, text, true);
    }
    return text.c_str();
}

}  // namespace Pellis
}  // namespace Lumora
