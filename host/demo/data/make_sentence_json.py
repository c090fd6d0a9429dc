#!/usr/bin/env python3
"""Writes sentence.json, the jetmake description of the demo's sentence bank.

The catalogue and the sentences are written out below; this script only
numbers them (keys, sort order, depth) and lays them out as jetmake expects.
Run it from anywhere: python3 host/demo/data/make_sentence_json.py
"""
import json
import os

# A catalogue node: (name, rec_type, children or sentences).
# A node whose third item holds nodes gets dir_tag 0; one that holds
# sentences (tuples of Chinese, English[, German]) gets dir_tag 1.
# English None stands for a sentence without an English text.
N = lambda name, items, rec_type=1: (name, rec_type, items)

CATALOGUE = [
  N("1.致歉", [
    ("对于给您带来的不便，我们深表歉意。", "We sincerely apologize for the inconvenience caused to you.",
     "Wir entschuldigen uns aufrichtig für die Ihnen entstandenen Unannehmlichkeiten."),
    ("很抱歉未能及时回复您的来信。", "We are sorry not to have answered your letter sooner.",
     "Es tut uns leid, dass wir Ihren Brief nicht früher beantwortet haben."),
    ("由于我方工作疏忽，发错了货物，特此致歉。", "We apologize for sending the wrong goods through an oversight on our part."),
    ("我们已查明原因，并采取措施防止此类情况再次发生。", "We have found the cause and taken steps to prevent this from happening again."),
    ("请接受我们诚挚的歉意。", "Please accept our sincere apologies.",
     "Bitte nehmen Sie unsere aufrichtige Entschuldigung an."),
    ("对于交货延误，我们感到十分抱歉。", "We very much regret the delay in delivery."),
    ("发票中的错误已经更正，随函附上新的发票。", "The error in the invoice has been corrected and a new invoice is enclosed."),
    ("我们将免费为您更换有缺陷的产品。", "We will replace the defective products free of charge."),
    ("希望这次失误不会影响我们之间的良好关系。", "We hope this mistake will not affect our good relations."),
    ("再次为此事给您造成的麻烦表示歉意。", "Once again, we apologize for the trouble this matter has caused you."),
    ("因系统故障，您的订单未能按时处理，敬请原谅。", None),
    ("我们会尽一切努力弥补您的损失。", "We will do everything we can to make good your loss."),
  ]),
  N("2.感谢", [
    N("1.感谢订货", [
      ("感谢您5月10日的订单。", "Thank you for your order of 10 May.",
       "Vielen Dank für Ihre Bestellung vom 10. Mai."),
      ("非常感谢贵公司再次向我们订货。", "Thank you very much for ordering from us again."),
      ("我们很高兴收到您的首次订单。", "We are pleased to receive your first order."),
      ("感谢您对我们产品的信任。", "Thank you for the confidence you have shown in our products."),
      ("您的订单正在处理中，我们会尽快发货。", "Your order is being processed and will be shipped as soon as possible."),
      ("期待今后继续为您服务。", "We look forward to serving you again in the future."),
      ("对于您的大量订货，我们表示衷心感谢。", "We are most grateful for your substantial order."),
      ("感谢您选择我们作为供应商。", "Thank you for choosing us as your supplier."),
    ]),
    N("2.感谢款待", [
      ("感谢您在我访问贵公司期间的热情款待。", "Thank you for your warm hospitality during my visit to your company."),
      ("您的周到安排使我们的访问十分顺利。", "Your careful arrangements made our visit a great success."),
      ("我们非常感谢您抽出宝贵时间陪同我们参观工厂。", "We greatly appreciate your taking the time to show us round the factory."),
      ("这次会面使我们对贵公司有了更深的了解。", "The meeting gave us a much better understanding of your company."),
      ("希望不久能在北京回报您的盛情。", "We hope to return your hospitality in Beijing before long."),
      ("请代我向您的同事们转达谢意。", "Please convey my thanks to your colleagues."),
      ("那次晚宴令人难忘。", "The dinner was a memorable evening.",
       "Das Abendessen war ein unvergesslicher Abend."),
      ("谢谢您到机场接我们。", "Thank you for meeting us at the airport."),
    ]),
    N("3.感谢推荐与帮助", [
      ("感谢您向我们推荐新的客户。", "Thank you for recommending a new customer to us."),
      ("承蒙介绍，我们已与该公司建立了业务联系。", "Thanks to your introduction, we have established business relations with the firm."),
      ("您提供的信息对我们很有帮助。", "The information you provided has been very helpful to us."),
      ("对您在此事上给予的协助，我们不胜感激。", "We are most grateful for your assistance in this matter."),
      ("若有机会，我们也乐意为您效劳。", "We shall be glad to do the same for you whenever we can."),
      ("谢谢您及时寄来的样品。", "Thank you for sending the samples so promptly."),
      ("您的建议我们已转告有关部门。", "We have passed your suggestions on to the department concerned."),
      ("感谢您一直以来的支持与合作。", "Thank you for your continued support and cooperation."),
    ]),
  ]),
  N("3.询价", [
    N("1.询问价格", [
      ("请报贵公司下列商品的最低价格。", "Please quote us your lowest prices for the following goods.",
       "Bitte nennen Sie uns Ihre günstigsten Preise für die folgenden Waren."),
      ("请报上海到岸价。", "Please quote CIF Shanghai."),
      ("请告知订购一千件的价格。", "Please let us know your price for an order of 1,000 pieces."),
      ("如果价格合适，我们将大量订购。", "If your prices are competitive, we will place a large order."),
      ("请说明数量折扣。", "Please state the discounts you allow for quantity."),
      ("请同时告知付款条件。", "Please also tell us your terms of payment."),
      ("我们对贵公司在展览会上展出的产品很感兴趣。", "We are interested in the products you showed at the trade fair."),
      ("请尽早报价，以便我们作出决定。", "Please send us your quotation as early as possible so that we can decide."),
      ("我们希望了解贵方的价格是否包括包装费。", "We should like to know whether your prices include packing."),
    ]),
    N("2.索取样品与目录", [
      ("请寄一份最新的产品目录和价目表。", "Please send us your latest catalogue and price list."),
      ("能否寄给我们一些样品？", "Could you send us some samples?"),
      ("如样品令人满意，我们将试订一批。", "If the samples are satisfactory, we will place a trial order."),
      ("样品费用由我方承担。", "We will bear the cost of the samples."),
      ("请注明每种样品的货号。", "Please mark each sample with its article number."),
      ("请同时寄来产品的技术说明书。", "Please also send the technical specifications of the products.",
       "Bitte senden Sie uns auch die technischen Daten der Produkte."),
      ("我们从商会得知贵公司的名称和地址。", "We obtained your name and address from the Chamber of Commerce."),
      ("目录请寄至上述地址。", "Please send the catalogue to the above address."),
    ]),
    N("3.询问交货期", [
      ("请告知最早的交货日期。", "Please let us know your earliest delivery date."),
      ("贵方能否在六月底以前交货？", "Can you deliver before the end of June?"),
      ("交货期对我们非常重要。", "The time of delivery is very important to us."),
      ("请说明现货供应的数量。", "Please state the quantity you can supply from stock."),
      ("如果不能按期交货，请立即通知我们。", "If you cannot deliver on time, please inform us at once."),
      ("我们需要在圣诞节前收到货物。", "We need the goods before Christmas."),
      ("请告知从收到订单到发货需要多长时间。", "Please tell us how long you need from order to shipment."),
      ("是否可以分批交货？", "Would delivery in instalments be possible?"),
    ]),
  ]),
  N("4.报价", [
    N("1.报盘", [
      ("兹报盘如下，以我方最后确认为准。", "We offer as follows, subject to our final confirmation.",
       "Wir bieten Ihnen freibleibend wie folgt an."),
      ("此报盘为实盘，有效期至本月底。", "This offer is firm until the end of this month."),
      ("随函附上我方报价单，请查收。", "Please find our quotation enclosed."),
      ("我们的价格是按离岸价计算的。", "Our prices are quoted FOB."),
      ("上述价格不含增值税。", "The above prices do not include VAT."),
      ("由于原材料涨价，我们不得不调整价格。", "Owing to the rise in the cost of raw materials, we have to adjust our prices."),
      ("我们的报价极具竞争力。", "Our prices are highly competitive."),
      ("如蒙早日订购，不胜感激。", "We would appreciate an early order."),
      ("此报价以货物未售出为条件。", "This offer is subject to the goods being unsold."),
    ]),
    N("2.价格与折扣", [
      ("订货满五千美元，可享受百分之五的折扣。", "Orders of 5,000 dollars or more receive a discount of 5 per cent."),
      ("很遗憾，我们无法再降低价格。", "We regret that we cannot reduce our prices any further."),
      ("考虑到双方的长期合作，我们同意给予百分之三的特别折扣。", "In view of our long cooperation, we agree to a special discount of 3 per cent."),
      ("我们的价格已是最低价。", "Our prices are already the lowest possible."),
      ("如果贵方能增加订货量，我们可以考虑降价。", "If you can increase the quantity, we could consider a lower price."),
      ("现金付款可再减百分之二。", "A further 2 per cent is allowed for payment in cash."),
      ("价格包括包装和运费。", "The prices include packing and freight."),
      ("贵方的还盘与市场价格相差太远。", "Your counter-offer is too far out of line with the market."),
    ]),
    N("3.报价有效期", [
      ("本报价有效期为三十天。", "This quotation is valid for thirty days."),
      ("请在十月十五日前答复，否则报价失效。", "Please reply by 15 October, after which the offer lapses."),
      ("报价有效期已过，需重新确认价格。", "The offer has expired and the prices must be confirmed again."),
      ("我们同意将报盘有效期延长一周。", "We agree to extend the validity of the offer by one week."),
      ("价格若有变动，恕不另行通知。", "Prices are subject to change without notice."),
      ("请尽快确认，因为库存有限。", "Please confirm soon, as stocks are limited."),
      ("该价格仅适用于本次订货。", "This price applies to this order only."),
    ]),
  ]),
  N("5.订货", [
    N("1.下订单", [
      ("兹订购下列货物。", "Please supply the following goods.",
       "Wir bestellen hiermit die folgenden Waren."),
      ("随函附上我方第2024-18号订单。", "We enclose our order No. 2024-18."),
      ("请按照贵方目录所列价格供货。", "Please supply at the prices in your catalogue."),
      ("货物必须与样品完全一致。", "The goods must be exactly the same as the samples."),
      ("请于七月底前交货。", "Please deliver by the end of July."),
      ("这是试订货，如质量令人满意，我们会续订。", "This is a trial order; if the quality is satisfactory, further orders will follow."),
      ("请确认收到本订单。", "Please acknowledge receipt of this order."),
      ("请在每个箱子上注明我们的订单号。", "Please mark our order number on every case."),
      ("我们保留拒收迟到货物的权利。", "We reserve the right to refuse goods delivered late."),
    ]),
    N("2.确认订单", [
      ("兹确认贵方三月八日的订单。", "We confirm your order of 8 March."),
      ("您订购的货物将于下周发出。", "The goods you ordered will be dispatched next week."),
      ("随函附上销售确认书一式两份，请签退一份。", "We enclose our sales confirmation in duplicate; please sign and return one copy."),
      ("我们已开始备货。", "We have begun to prepare the goods."),
      ("订单中的第三项目前缺货，其余货物可按时交付。", "Item 3 of your order is out of stock; the rest can be delivered on time."),
      ("我们将严格按照贵方的要求包装。", "We will pack exactly as you instructed."),
      ("请核对订单内容，如有错误请告知。", "Please check the order details and let us know of any errors."),
      ("感谢订购，我们保证按时交货。", "Thank you for your order; we guarantee punctual delivery."),
    ]),
    N("3.修改与取消订单", [
      ("请将订购数量改为五百件。", "Please change the quantity ordered to 500 pieces."),
      ("由于市场变化，我们不得不取消该订单。", "Owing to changes in the market, we have to cancel this order."),
      ("如货物尚未发出，请暂缓发货。", "If the goods have not yet been dispatched, please hold them."),
      ("我们同意取消订单，但已产生的费用需由贵方承担。", "We agree to the cancellation, but the costs already incurred are for your account."),
      ("很遗憾，订单已进入生产阶段，无法取消。", "We regret that the order is already in production and cannot be cancelled."),
      ("请确认修改后的订单。", "Please confirm the amended order."),
      ("颜色请改为深蓝色。", "Please change the colour to dark blue.",
       "Bitte ändern Sie die Farbe in Dunkelblau."),
      ("交货期能否推迟两周？", "Could delivery be postponed by two weeks?"),
    ], rec_type=2),
  ]),
  N("6.付款", [
    N("1.付款方式", [
      ("我们的付款条件是即期信用证。", "Our terms of payment are by sight letter of credit."),
      ("货款请汇入我方银行账户。", "Please remit the amount to our bank account."),
      ("我们接受见票后三十天付款的汇票。", "We accept drafts payable thirty days after sight."),
      ("首次交易须预付百分之三十的货款。", "For a first transaction, 30 per cent of the value is payable in advance."),
      ("余款在收到货物后十日内付清。", "The balance is payable within ten days of receipt of the goods."),
      ("我们希望以付款交单方式结算。", "We should like to pay on documents against payment terms."),
      ("请告知贵方银行的详细资料。", "Please give us the details of your bank."),
      ("汇款手续费由汇款人承担。", "Bank charges for the transfer are borne by the remitter."),
    ]),
    N("2.信用证", [
      N("1.开立信用证", [
        ("我们已通过中国银行开出以贵方为受益人的信用证。", "We have opened a letter of credit in your favour through the Bank of China."),
        ("信用证将在装运前三十天开到。", "The letter of credit will reach you thirty days before shipment."),
        ("请尽快开立信用证，以便我们按时装运。", "Please open the letter of credit soon so that we can ship on time."),
        ("信用证必须是不可撤销的保兑信用证。", "The letter of credit must be irrevocable and confirmed."),
        ("信用证金额应包括百分之十的溢短装。", "The amount of the credit should allow 10 per cent more or less."),
        ("信用证有效期至装运后十五天。", "The credit is valid until fifteen days after shipment."),
        ("收到信用证后，我们将立即安排生产。", "We will start production as soon as we receive the credit."),
      ]),
      N("2.修改信用证", [
        ("请将信用证的装运期延至八月底。", "Please extend the shipment date in the credit to the end of August."),
        ("信用证中的单价与合同不符，请修改。", "The unit price in the credit does not agree with the contract; please amend it."),
        ("请删除信用证中不允许转运的条款。", "Please delete the clause in the credit prohibiting transhipment."),
        ("我们已收到信用证修改书。", "We have received the amendment to the credit."),
        ("修改费用由贵方负担。", "The cost of the amendment is for your account."),
        ("请允许分批装运。", "Please allow partial shipments."),
        ("信用证受益人名称有误，请更正。", "The name of the beneficiary in the credit is wrong; please correct it."),
      ]),
    ]),
    N("3.催款", [
      ("我们注意到第305号发票尚未付款。", "We notice that invoice No. 305 has not yet been paid."),
      ("此款已逾期一个月，请尽快支付。", "This amount is one month overdue; please pay it soon."),
      ("或许您忽略了这笔账款。", "Perhaps this account has escaped your notice.",
       "Vielleicht ist Ihnen diese Rechnung entgangen."),
      ("如您已付款，请忽略此函。", "If you have already paid, please disregard this letter."),
      ("请在本月二十日前结清欠款。", "Please settle the account by the 20th of this month."),
      ("若再不付款，我们将不得不采取进一步措施。", "If payment is not made, we shall have to take further steps."),
      ("附上账单副本供您参考。", "A copy of the statement is enclosed for your reference."),
      ("请告知延迟付款的原因。", "Please let us know the reason for the delay in payment."),
      ("在结清欠款之前，我们将暂停发货。", None),
    ]),
  ]),
  N("7.装运", [
    N("1.装运通知", [
      ("贵方订购的货物已于今日装船。", "The goods you ordered were shipped today."),
      ("货物由“东方号”轮运出，预计六月二日抵达汉堡。", "The goods are on the MV Dongfang, due in Hamburg on 2 June.",
       "Die Ware ist mit MS Dongfang unterwegs und trifft voraussichtlich am 2. Juni in Hamburg ein."),
      ("随函附上提单副本一份。", "We enclose a copy of the bill of lading."),
      ("全套装运单据已通过银行寄出。", "The full set of shipping documents has been sent through the bank."),
      ("请安排提货。", "Please arrange to take delivery of the goods."),
      ("由于舱位紧张，货物将推迟一周装运。", "Owing to a shortage of shipping space, shipment will be delayed by one week."),
      ("请告知船名和预计开航日期。", "Please tell us the name of the vessel and the expected date of sailing."),
      ("货物已空运，航班号为CA931。", "The goods have been sent by air on flight CA931."),
    ]),
    N("2.包装与唛头", [
      ("货物用木箱包装，每箱二十件。", "The goods are packed in wooden cases of twenty pieces each."),
      ("包装必须适合长途海运。", "The packing must be suitable for a long sea voyage."),
      ("请在箱子上刷上我方唛头。", "Please mark the cases with our shipping mark."),
      ("每件商品需单独用塑料袋包装。", "Each article must be packed separately in a plastic bag."),
      ("箱外应注明“小心轻放”和“防潮”字样。", "The cases should be marked \"Handle with care\" and \"Keep dry\"."),
      ("我们建议使用集装箱运输。", "We recommend shipment in containers."),
      ("包装费用已包括在价格内。", "The cost of packing is included in the price."),
      ("纸箱内衬防水纸。", "The cartons are lined with waterproof paper."),
    ]),
    N("3.保险", [
      ("货物按发票金额的百分之一百一十投保一切险。", "The goods are insured against all risks for 110 per cent of the invoice value."),
      ("保险由买方负责。", "Insurance is to be covered by the buyer."),
      ("请为这批货物投保水渍险。", "Please insure the shipment against WPA."),
      ("如需加保战争险，费用由贵方承担。", "If war risk is required, the extra premium is for your account."),
      ("保险单将随其他单据一起寄出。", "The insurance policy will be sent with the other documents."),
      ("请告知保险费率。", "Please let us know the premium rate."),
      ("我们已按贵方要求办理了保险。", "We have arranged insurance as you requested."),
    ]),
  ], rec_type=2),
  N("8.投诉与索赔", [
    N("1.投诉", [
      ("很遗憾地通知您，货物到达时已严重损坏。", "We regret to inform you that the goods arrived badly damaged."),
      ("所交货物与样品不符。", "The goods delivered do not match the samples."),
      ("我们收到的数量比订购的少了五十件。", "We received fifty pieces fewer than we ordered."),
      ("货物质量远低于我们的要求。", "The quality of the goods is far below our requirements."),
      ("交货一再延误，给我们造成了很大损失。", "The repeated delays in delivery have caused us heavy losses."),
      ("请尽快调查此事并给予答复。", "Please look into the matter and reply as soon as possible."),
      ("我们已将损坏情况拍照留证。", "We have taken photographs of the damage as evidence."),
      ("部分产品无法正常使用。", "Some of the products do not work properly.",
       "Einige Produkte funktionieren nicht einwandfrei."),
    ]),
    N("2.索赔", [
      ("我们就这批货物的短重向贵方提出索赔。", "We are lodging a claim with you for the short weight of this shipment."),
      ("随函附上商检局的检验证明。", "We enclose the inspection certificate of the Commodity Inspection Bureau."),
      ("索赔金额为三千二百美元。", "The amount of the claim is 3,200 dollars."),
      ("请赔偿我方的全部损失。", "Please compensate us for the whole of our loss."),
      ("我们要求更换全部不合格产品。", "We request replacement of all the substandard products."),
      ("如果贵方不能在两周内解决，我们将诉诸仲裁。", "If you cannot settle this within two weeks, we shall refer it to arbitration."),
      ("损坏显然是包装不当造成的。", "The damage was clearly caused by improper packing."),
      ("我们已向保险公司提出索赔。", "We have filed a claim with the insurance company."),
    ]),
    N("3.理赔答复", [
      ("我们已仔细研究了贵方的索赔。", "We have carefully examined your claim."),
      ("我们同意赔偿贵方的损失。", "We agree to compensate you for your loss."),
      ("经调查，损坏发生在运输途中，请向船公司索赔。", "Our investigation shows the damage occurred in transit; please claim on the shipping company."),
      ("很遗憾，我们不能接受贵方的索赔。", "We regret that we cannot accept your claim."),
      ("货物离厂时完好无损，有检验证书为证。", "The goods left our factory in perfect condition, as the inspection certificate shows."),
      ("为保持良好关系，我们愿意承担一半损失。", "To preserve our good relations, we are willing to bear half of the loss."),
      ("赔款将从下次货款中扣除。", "The compensation will be deducted from the next payment."),
      ("替换的货物已于昨日发出。", "The replacement goods were dispatched yesterday."),
    ]),
  ], rec_type=2),
]

OWN_CATALOGUE = N("9.我的目录", [
  N("1.常用开头", [
    ("来函收悉，谢谢。", "Thank you for your letter."),
    ("兹回复贵方六月三日的来信。", "In reply to your letter of 3 June, we write as follows."),
    ("我们从贵国驻华使馆商务处得知贵公司的名称。", "We have your name from the Commercial Section of your Embassy."),
    ("现借此机会与贵公司建立业务关系。", "We are taking this opportunity to establish business relations with you."),
    ("特此函告。", "We are writing to inform you."),
    ("欣闻贵公司业务蒸蒸日上。", "We are glad to hear that your business is flourishing."),
  ]),
  N("2.常用结尾", [
    ("盼早日回复。", "We look forward to your early reply.",
     "Wir freuen uns auf Ihre baldige Antwort."),
    ("如有任何问题，请随时与我们联系。", "Please do not hesitate to contact us if you have any questions."),
    ("敬请关注。", "Thank you for your attention."),
    ("顺致敬意。", "With best regards.", "Mit freundlichen Grüßen"),
    ("谨此致谢。", "With many thanks."),
    ("期待与贵公司长期合作。", "We look forward to long-term cooperation with you."),
    ("祝生意兴隆！", None),
  ]),
  N("3.节日与问候", [
    N("1.节日问候", [
      ("恭祝新春快乐，万事如意！", "Best wishes for a happy and prosperous New Year!"),
      ("值此圣诞佳节之际，谨致良好祝愿。", "We send you our warmest wishes for Christmas.",
       "Wir wünschen Ihnen ein frohes Weihnachtsfest."),
      ("祝贺贵公司成立二十周年。", "Congratulations on the twentieth anniversary of your company."),
      ("祝您节日愉快。", "Happy holidays to you and your family."),
      ("春节期间我公司放假七天。", "Our company will be closed for seven days over the Spring Festival."),
    ]),
    N("2.祝贺", [
      ("欣悉您荣升总经理，谨致祝贺。", "Congratulations on your appointment as General Manager."),
      ("祝贺贵公司新工厂落成。", "Congratulations on the opening of your new factory."),
      ("祝您早日康复。", "We wish you a speedy recovery."),
      ("祝贺您获得年度最佳供应商奖。", "Congratulations on winning the Supplier of the Year award."),
    ]),
  ], rec_type=2),
])


def dump(desc):
  compact = lambda v: json.dumps(v, ensure_ascii=False)
  tables = []
  for t in desc["tables"]:
    parts = ['    {\n      "name": %s,' % compact(t["name"]),
             '      "columns": [\n%s\n      ],' % ",\n".join("        " + compact(c) for c in t["columns"]),
             '      "indexes": [%s],' % ("\n%s\n      " % ",\n".join("        " + compact(i) for i in t["indexes"])
                                        if t["indexes"] else ""),
             '      "rows": [%s]\n    }' % ("\n%s\n      " % ",\n".join("        " + compact(r) for r in t["rows"])
                                         if t["rows"] else "")]
    tables.append("\n".join(parts))
  return '{\n  "code_page": %d,\n  "tables": [\n%s\n  ]\n}' % (desc["code_page"], ",\n".join(tables))


def main():
  rows = []
  sentence_no = [0]

  def add_node(key, father, sort_id, level, node):
    name, rec_type, items = node
    holds_nodes = bool(items) and isinstance(items[0], tuple) and len(items[0]) == 3 \
        and isinstance(items[0][2], list)
    rows.append({"ser_no": key, "father1": father, "sort_id": sort_id, "rec_type": rec_type,
                 "dir_tag": 0 if holds_nodes else 1, "desc_tx": name, "view_level": level})
    return holds_nodes, items

  next_key = [100]

  def walk(key, father, sort_id, level, node):
    holds_nodes, items = add_node(key, father, sort_id, level, node)
    if holds_nodes:
      for i, child in enumerate(items, 1):
        next_key[0] += 1
        walk("A%06d" % next_key[0], key, i, level + 1, child)
    else:
      for i, s in enumerate(items, 1):
        sentence_no[0] += 1
        chn, eng = s[0], s[1]
        deu = s[2] if len(s) > 2 else None
        rows.append({"ser_no": "%07d" % sentence_no[0], "father1": key, "sort_id": i * 10, "rec_type": 9,
                     "sente_chn": chn, "sente_eng": eng, "sente_deu": deu})

  for i, node in enumerate(CATALOGUE, 1):
    walk("A%06d" % i, "A000000", i, 1, node)
  walk("A000009", "A000000", len(CATALOGUE) + 1, 1, OWN_CATALOGUE)

  desc = {
    "code_page": 936,
    "tables": [
      {
        "name": "sentence",
        "columns": [
          {"name": "ser_no", "type": "text", "size": 7},
          {"name": "father1", "type": "text", "size": 7},
          {"name": "sort_id", "type": "long"},
          {"name": "rec_type", "type": "integer"},
          {"name": "dir_tag", "type": "integer"},
          {"name": "desc_tx", "type": "text", "size": 255},
          {"name": "view_level", "type": "integer"},
          {"name": "sente_chn", "type": "memo"},
          {"name": "sente_eng", "type": "memo"},
          {"name": "sente_deu", "type": "memo"},
        ],
        "indexes": [
          {"name": "PrimaryKey", "columns": ["ser_no"], "primary": True},
          {"name": "father1", "columns": ["father1"]},
        ],
        "rows": rows,
      },
      {
        "name": "system_para",
        "columns": [
          {"name": "id", "type": "long"},
          {"name": "pass_no", "type": "text", "size": 50},
          {"name": "current_ser", "type": "long"},
          {"name": "current_node", "type": "text", "size": 7},
          {"name": "current_desc", "type": "text", "size": 7},
          {"name": "current_page", "type": "long"},
          {"name": "curr_lang", "type": "long"},
        ],
        "indexes": [],
        # Empty on purpose: the first start-up inserts the settings row.
        "rows": [],
      },
    ],
  }
  out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sentence.json")
  with open(out, "w", encoding="utf-8") as f:
    # One row per line keeps the file reviewable.
    f.write(dump(desc) + "\n")
  nodes = sum(1 for r in rows if r["rec_type"] != 9)
  print("%s: %d catalogue nodes, %d sentences" % (out, nodes, sentence_no[0]))


if __name__ == "__main__":
  main()
