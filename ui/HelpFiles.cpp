/*
 * Lists the help topics that the program's windows and help menu open, answers whether an id is
 * one of them, and opens files from the program's folder with the desktop viewer. Every path is
 * built from the folder of the program file, so help pages and text files are found beside the
 * executable wherever it was started from. OpenProgramFile joins a file name to that folder and
 * passes the result to OpenDocumentFile. OpenDocumentFile warns the user and returns false when no
 * regular file is there; otherwise it returns what OpenWithDesktop reports.
 */
#include "ui/HelpFiles.h"

#include "core/AppPaths.h"
#include "core/Messages.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The absolute folder of the program file, with no trailing separator, so callers add "/" before a
// file name.
QString programFolder()
{
    return QFileInfo(AppPaths::ProgramFilePath()).absolutePath();
}

} // namespace

// The list is built on the first call and kept as a function-local static, so the returned
// reference stays valid for the rest of the run and later calls build nothing.
const QList<THelpTopic> &HelpTopics()
{
    // The window's name less "Frm" is its topic; windows of one class under several names
    // (the bill kinds, their finders and pickers) have one topic per name.
    static const QList<THelpTopic> topics{
        {u"main"_s, u"帮助目录"_s},
        {u"faq"_s, u"常见问题"_s},
        {u"mainCk"_s, u"主窗口"_s},
        {u"Login"_s, u"登录"_s},
        {u"Welcome"_s, u"首次使用"_s},
        {u"Tips"_s, u"每日一贴"_s},
        {u"about"_s, u"关于"_s},
        {u"Feedback"_s, u"用户反馈表"_s},
        {u"Bugger"_s, u"错误报告"_s},
        {u"Tools"_s, u"设置我的工具"_s},
        {u"ToolEditor"_s, u"工具属性"_s},
        {u"CompanyInfo"_s, u"公司信息"_s},
        {u"OptionEdt"_s, u"系统设置"_s},
        {u"Operators"_s, u"操作员及权限"_s},
        {u"OperatorEditor"_s, u"操作员属性"_s},
        {u"HouseRights"_s, u"操作员与仓库权限"_s},
        {u"PasswordChanger"_s, u"更改密码"_s},
        {u"FrmBac"_s, u"备份设置与恢复"_s},
        {u"ClearData"_s, u"初始化数据"_s},
        {u"WareList"_s, u"货物资料"_s},
        {u"ClientList"_s, u"客户资料"_s},
        {u"SupplierList"_s, u"供应商资料"_s},
        {u"InfoList"_s, u"仓库、部门与职员"_s},
        {u"IotypeList"_s, u"出入库类型"_s},
        {u"SupplierEditor"_s, u"供应商卡片"_s},
        {u"SuppwarePick"_s, u"选择供应的货物"_s},
        {u"SupDocsEditor"_s, u"供应商文档"_s},
        {u"SuppwareEdit"_s, u"供货信息"_s},
        {u"WarecataEdit"_s, u"货物分类"_s},
        {u"WarecataPicker"_s, u"选择货物分类"_s},
        {u"DistrictEdit"_s, u"区域"_s},
        {u"DistPicker"_s, u"选择区域"_s},
        {u"Picker"_s, u"选择资料"_s},
        {u"WareProp"_s, u"货物属性"_s},
        {u"ClassWareDlg"_s, u"按分类选择货物"_s},
        {u"StockNotEnoughDlg"_s, u"库存不足"_s},
        {u"DataImport"_s, u"导入数据"_s},
        {u"DataExporter"_s, u"导出数据"_s},
        {u"FltrDlg"_s, u"过滤"_s},
        {u"BatchUpdate"_s, u"批量修改"_s},
        {u"Reporter"_s, u"报表"_s},
        {u"ReportDesigner"_s, u"报表设计"_s},
        {u"ReportPreview"_s, u"打印预览"_s},
        {u"Carrier"_s, u"库存结转"_s},
        {u"PutinBill"_s, u"入库单"_s},
        {u"TakeoutBill"_s, u"出库单"_s},
        {u"MoveBill"_s, u"调拨单"_s},
        {u"RegulateBill"_s, u"盘点单"_s},
        {u"PutinFinder"_s, u"查找入库单"_s},
        {u"TakeoutFinder"_s, u"查找出库单"_s},
        {u"MoveFinder"_s, u"查找调拨单"_s},
        {u"RegulateFinder"_s, u"查找盘点单"_s},
        {u"PutinPicker"_s, u"入库单选择货物"_s},
        {u"TakeoutPicker"_s, u"出库单选择货物"_s},
        {u"MovePicker"_s, u"调拨单选择货物"_s},
        {u"RegulatePicker"_s, u"盘点单选择货物"_s},
        {u"WarePickerWh"_s, u"按仓库选择货物"_s},
        {u"WarePicker"_s, u"选择货物"_s},
        {u"PutinReport"_s, u"入库汇总与明细"_s},
        {u"TakeoutReport"_s, u"出库汇总与明细"_s},
        {u"MoveReport"_s, u"调拨汇总与明细"_s},
        {u"WareStockReport"_s, u"库存"_s},
        {u"WareStockReportH"_s, u"分仓库存"_s},
        {u"HouseTotalReport"_s, u"仓库收发存汇总"_s},
        {u"WareTotalReport"_s, u"货物收发存汇总"_s},
        {u"WclassTotalReport"_s, u"分类收发存汇总"_s},
        {u"HouseDetailReport"_s, u"仓库明细账"_s},
        {u"DeptDetailReport"_s, u"部门明细账"_s},
        {u"WareDetailReport"_s, u"货物明细账"_s},
        {u"buPlanBill"_s, u"采购计划"_s},
        {u"AppBill"_s, u"采购申请"_s},
        {u"InquiryBill"_s, u"采购询价"_s},
        {u"buOrderBill"_s, u"采购订单"_s},
        {u"BuyBill"_s, u"采购收货"_s},
        {u"buQualiBill"_s, u"采购质检单"_s},
        {u"buInvBill"_s, u"采购发票"_s},
        {u"buPlanFinder"_s, u"查找采购计划"_s},
        {u"AppFinder"_s, u"查找采购申请"_s},
        {u"InquiryFinder"_s, u"查找采购询价"_s},
        {u"buOrderFinder"_s, u"查找采购订单"_s},
        {u"BuyFinder"_s, u"查找采购收货"_s},
        {u"buQualiFinder"_s, u"查找采购质检单"_s},
        {u"buInvFinder"_s, u"查找采购发票"_s},
        {u"buPlanPicker"_s, u"采购计划选择货物"_s},
        {u"AppPicker"_s, u"采购申请选择货物"_s},
        {u"InquiryPicker"_s, u"采购询价选择货物"_s},
        {u"buOrderPicker"_s, u"采购订单选择货物"_s},
        {u"BuyPicker"_s, u"采购收货选择货物"_s},
        {u"buQualiPicker"_s, u"质检单选择收货"_s},
        {u"buInvPicker"_s, u"发票选择收货"_s},
        {u"QuotationBill"_s, u"报价单"_s},
        {u"OrderBill"_s, u"销售订单"_s},
        {u"SaleBill"_s, u"销售发货单"_s},
        {u"SlInvBill"_s, u"销售发票"_s},
        {u"QuotationFinder"_s, u"查找报价单"_s},
        {u"OrderFinder"_s, u"查找销售订单"_s},
        {u"SaleFinder"_s, u"查找销售发货单"_s},
        {u"SlInvFinder"_s, u"查找销售发票"_s},
        {u"SalePicker"_s, u"销售选择货物"_s},
        {u"SlInvPicker"_s, u"发票选择发货"_s},
        {u"SlPricePick"_s, u"历史售价"_s},
        {u"PayBill"_s, u"付款单"_s},
        {u"ReceiptBill"_s, u"收款单"_s},
        {u"ShldoutBill"_s, u"其他应付"_s},
        {u"ShldinBill"_s, u"其他应收"_s},
        {u"OutlayBill"_s, u"费用开支"_s},
        {u"PaymentFinder"_s, u"查找付款单"_s},
        {u"ReceiptFinder"_s, u"查找收款单"_s},
        {u"ShldoutFinder"_s, u"查找其他应付应收"_s},
        {u"OutlayFinder"_s, u"查找费用开支"_s},
        {u"FnBillFinder"_s, u"查找结算单据"_s},
        {u"PayPicker"_s, u"付款选择收货单"_s},
        {u"ReceiptPicker"_s, u"收款选择销货单"_s},
    };
    return topics;
}

bool IsHelpTopic(const QString &id)
{
    const QList<THelpTopic> &topics = HelpTopics();
    // A linear search with exact, case-sensitive comparison: "Login" is a topic but "login" is
    // not. Any id absent from the table gives false, the empty id included.
    return std::any_of(topics.begin(), topics.end(),
                       [&](const THelpTopic &t) { return t.id == id; });
}

QString HelpFolder()
{
    // Only the path is built; whether the folder exists is left to whoever opens a page in it.
    return programFolder() + u"/help"_s;
}

bool OpenDocumentFile(const QString &path)
{
    // isFile() is false for a missing path and also for a folder or another entry that is not a
    // regular file, so both get the warning. The path is shown with the platform's own separators.
    if (!QFileInfo(path).isFile()) {
        ShowMessage({MsgKind::Warning, MsgButtons::Ok,
                     u"找不到文件:\r\n%1\r\n请重新安装本程序."_s.arg(QDir::toNativeSeparators(path)),
                     {}});
        // The user has already been told, so callers need no message of their own on false.
        return false;
    }
    // The result comes straight from OpenWithDesktop; a missing viewer is reported there, not
    // here.
    return OpenWithDesktop(QUrl::fromLocalFile(path));
}

bool OpenProgramFile(const QString &fileName)
{
    // Plain string joining: the name is not checked, so a relative sub-path such as "help/x.htm"
    // also resolves under the program's folder.
    return OpenDocumentFile(programFolder() + QLatin1Char('/') + fileName);
}
