# The producers' median times on each input set, qpkpack's read-back check included.
# gnuplot -e "data='...'; title='...'; output='...'; columns=N" bench/pack_chart.gp (N: the last column)
set terminal pngcairo size 900,420 font "sans,10"
set output output
set title title
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.85 border -1
set ylabel "seconds (medians)"
set yrange [0:*]
set grid ytics
set key outside right top vertical
set xtics nomirror
plot for [column = 2:columns] data using column:xtic(1) title columnheader(column)
